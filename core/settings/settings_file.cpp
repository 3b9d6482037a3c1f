#include "core/settings/settings_file.h"

#include "base/files/file_replace.h"
#include "base/platform/application_folders.h"
#include "base/platform/folder_lock.h"
#include "base/xml/xml_text.h"
#include "core/library/preset_id.h"
#include "core/library/product.h"
#include "core/settings/settings.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace velmora
{

namespace
{

constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

/// The values of a settings file: none for a missing file, nothing when the file is there but
/// is not a settings document.
std::optional<juce::StringPairArray> readValues(const juce::File& file)
{
    juce::StringPairArray values(false);
    if (!file.exists())
        return values;
    if (!file.existsAsFile())
        return std::nullopt;
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes))
        return std::nullopt;
    const auto document = parseXml(textFromBytes(bytes.getData(), bytes.getSize()));
    if (document == nullptr || !document->hasTagName(fileTag))
        return std::nullopt;
    for (const auto* entry : document->getChildWithTagNameIterator(valueTag))
    {
        const auto name = entry->getStringAttribute(nameAttribute);
        if (name.isEmpty())
            continue;
        // Older writers stored a value that held XML as a child element.
        const auto* child = entry->getFirstChildElement();
        values.set(name, child != nullptr ? toDocumentText(*child)
                                          : entry->getStringAttribute(valueAttribute));
    }
    return values;
}

juce::String fileText(const juce::StringPairArray& values)
{
    juce::XmlElement document(fileTag);
    for (int i = 0; i < values.size(); ++i)
    {
        auto* entry = document.createNewChildElement(valueTag);
        entry->setAttribute(nameAttribute, values.getAllKeys()[i]);
        entry->setAttribute(valueAttribute, values.getAllValues()[i]);
    }
    return document.toString();
}

/// Applies to `onto` every key that `now` set or removed relative to `before`; true when there
/// was any such key.
bool applyChanges(const juce::StringPairArray& before, const juce::StringPairArray& now,
                  juce::StringPairArray* onto)
{
    bool changed = false;
    const auto& beforeKeys = before.getAllKeys();
    for (int i = 0; i < now.size(); ++i)
    {
        const auto& key = now.getAllKeys()[i];
        const auto& value = now.getAllValues()[i];
        const int index = beforeKeys.indexOf(key);
        if (index < 0 || before.getAllValues()[index] != value)
        {
            changed = true;
            if (onto != nullptr)
                onto->set(key, value);
        }
    }
    for (const auto& key : beforeKeys)
        if (!now.getAllKeys().contains(key))
        {
            changed = true;
            if (onto != nullptr)
                onto->remove(juce::StringRef(key));
        }
    return changed;
}

bool isSameFile(const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;
    std::error_code error;
    const auto pathA = std::filesystem::weakly_canonical(a.getFullPathName().toStdString(), error);
    if (error)
        return false;
    const auto pathB = std::filesystem::weakly_canonical(b.getFullPathName().toStdString(), error);
    return !error && pathA == pathB;
}

void takeOver(SettingsFile& settings, const juce::File& older)
{
    if (!older.existsAsFile() || isSameFile(older, settings.getFile()))
        return;
    const auto values = readValues(older);
    if (!values)
        return;
    for (int i = 0; i < values->size(); ++i)
        settings.setValue(values->getAllKeys()[i], values->getAllValues()[i]);
    if (settings.save())
        older.deleteFile();
}

/// Whether two versions differ in their first or second component, compared as text.
bool differsInMajorOrMinor(const juce::String& a, const juce::String& b)
{
    const auto partsA = juce::StringArray::fromTokens(a, ".", "");
    const auto partsB = juce::StringArray::fromTokens(b, ".", "");
    return partsA[0] != partsB[0] || partsA[1] != partsB[1];
}

} // namespace

SettingsFile::SettingsFile(const juce::File& file, int saveDelayMs)
    : file_(file), saveDelayMs_(saveDelayMs)
{
    reload();
}

SettingsFile::~SettingsFile()
{
    // A timer callback may be under way on the message thread; the lock waits for it.
    if (saveDelayMs_ >= 0)
    {
        if (auto* messages = juce::MessageManager::getInstanceWithoutCreating();
            messages != nullptr && !messages->isThisTheMessageThread())
        {
            const juce::MessageManagerLock messageThreadLock;
            stopTimer();
        }
        else
            stopTimer();
    }
    saveIfNeeded();
}

bool SettingsFile::isValidFile() const
{
    const juce::ScopedLock sl(getLock());
    return loadedOk_;
}

bool SettingsFile::needsToBeSaved() const
{
    const juce::ScopedLock sl(getLock());
    // The property set offers its values only for changing; this reads them.
    auto& values = const_cast<SettingsFile*>(this)->getAllProperties();
    return applyChanges(onDisk_, values, nullptr);
}

bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock sl(getLock());
    return !needsToBeSaved() || save();
}

bool SettingsFile::save()
{
    const juce::ScopedLock sl(getLock());
    stopTimer();
    const auto folder = file_.getParentDirectory();
    // Another instance may make the folder between the look and the making.
    if (file_ == juce::File() || (!folder.createDirectory() && !folder.isDirectory()))
        return false;

    // Another instance's save between our read and our rename would be lost without this. A
    // holder that does not let go within the lock's wait is not waited for any longer.
    const ScopedFolderLock folderLock(folder);
    auto& values = getAllProperties();
    const auto disk = readValues(file_);
    // A file that cannot be read is replaced by everything this object knows.
    auto merged = disk ? *disk : values;
    if (disk)
        applyChanges(onDisk_, values, &merged);
    if (replaceFile(file_, fileText(merged)).failed())
        return false;
    values = merged;
    onDisk_ = merged;
    loadedOk_ = true;
    return true;
}

bool SettingsFile::reload()
{
    const juce::ScopedLock sl(getLock());
    const auto disk = readValues(file_);
    loadedOk_ = disk.has_value();
    if (!disk)
        return false;
    auto& values = getAllProperties();
    auto merged = *disk;
    applyChanges(onDisk_, values, &merged);
    values = merged;
    onDisk_ = *disk;
    return true;
}

void SettingsFile::propertyChanged()
{
    if (saveDelayMs_ > 0)
        startTimer(saveDelayMs_);
    else if (saveDelayMs_ == 0)
        saveIfNeeded();
}

void SettingsFile::timerCallback()
{
    saveIfNeeded();
}

SettingsLocations defaultSettingsLocations()
{
    SettingsLocations where;
    where.file = applicationSupportFolder()
                     .getChildFile(product::maker)
                     .getChildFile(juce::String(product::name) + ".xml");

    juce::PropertiesFile::Options options;
    options.applicationName = product::name;
    options.filenameSuffix = "xml";
    options.folderName = product::maker;
    options.osxLibrarySubFolder = "Preferences";
    for (const bool allUsers : {false, true})
    {
        options.commonToAllUsers = allUsers;
        where.olderFiles.push_back(options.getDefaultFile());
    }
    return where;
}

std::unique_ptr<SettingsFile> createSettingsFile()
{
    return createSettingsFile(defaultSettingsLocations());
}

std::unique_ptr<SettingsFile> createSettingsFile(const SettingsLocations& where, int saveDelayMs)
{
    if (where.file == juce::File())
        return nullptr;
    const bool existed = where.file.exists();
    auto settings = std::make_unique<SettingsFile>(where.file, saveDelayMs);
    if (!existed)
        for (const auto& older : where.olderFiles)
            takeOver(*settings, older);

    const auto stored = settings->getValue(settings::keys::version);
    if (stored.isNotEmpty() && differsInMajorOrMinor(stored, product::version) &&
        tags::factory(settings->getValue(settings::keys::defaultPreset)))
        settings->setValue(settings::keys::defaultPreset, juce::String());
    settings->setValue(settings::keys::version, product::version);
    return settings;
}

} // namespace velmora
