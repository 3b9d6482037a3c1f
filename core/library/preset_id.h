#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{

/// A preset id: a six-character library tag that says where the item lives, then a path of
/// "/"-separated parts that begins with "/" right after the tag. Programs inside banks end with
/// "/" and their position counted from 1 ("/0" for an FXB that holds one program).
namespace tags
{
inline constexpr int tagLength = 6;

/// "[Fact]/k": the k-th child of the factory bank.
inline constexpr const char* factoryTag = "[Fact]";
/// "[User]" + path below the presets folder: a program file (with ".xml") or a folder.
inline constexpr const char* userTag = "[User]";
/// "[UsBk]" + path of an XML bank file + "/k".
inline constexpr const char* userBankTag = "[UsBk]";
/// "[UsFb]" + path of an FXB file + "/k", or "/0" for a single-program FXB.
inline constexpr const char* userFxbBankTag = "[UsFb]";
/// "[UsFp]" + path of an FXP file.
inline constexpr const char* userFxpTag = "[UsFp]";
/// "[BkCk]/k": a program of the bank that the host's state delivered.
inline constexpr const char* bankChunkTag = "[BkCk]";
/// "[Part]" + path below the partsets folder.
inline constexpr const char* userPartsetTag = "[Part]";
/// A factory partset; its last part is the child's number in its kind's document.
inline constexpr const char* factoryPartsetTag = "[FPrt]";
/// The browser's favourites and categories roots; they name no loadable item.
inline constexpr const char* favouritesTag = "[Fvrt]";
inline constexpr const char* categoriesTag = "[Ctgr]";
/// The id of a program restored from the host's state; names no library item.
inline constexpr const char* hostId = "[Host]";

// Whether the id begins with the tag (case-sensitive).
bool factory(const juce::String& id);
bool user(const juce::String& id);
bool userBank(const juce::String& id);
bool userFxbBank(const juce::String& id);
bool userFxp(const juce::String& id);
bool bankChunk(const juce::String& id);
bool userPartset(const juce::String& id);
bool factoryPartset(const juce::String& id);
bool favourites(const juce::String& id);
bool categories(const juce::String& id);
} // namespace tags

/// The id of the place that holds the item: "[Fact]" for factory ids; for "[User]" and
/// "[UsFp]" ids the id up to its last "/"; for "[UsBk]" and "[UsFb]" ids the id up to its
/// second-last "/" (the folder of the bank file); empty for every other id. A "/" that is not
/// there leaves the id as it is.
juce::String getRootTagOfId(const juce::String& id);

/// The tag followed by the text without its first (tag length) characters; empty when the text
/// is shorter than the tag.
juce::String replaceTag(const juce::String& text, const juce::String& tag);

/// Appends the parts between "/" separators in order, from the part before the first "/" (so
/// a leading "/" gives an empty first part). An empty path has no parts.
void splitPath(const juce::String& path, juce::StringArray& parts);

/// a + "/" + b.
juce::String joinPath(const juce::String& a, const juce::String& b);

/// The number after the id's last "/" (a bank member's position, counted from 1); 0 when that
/// text is not a decimal number (an optional "-" and digits only) or does not fit an int.
int idIndex(const juce::String& id);

/// A name that can be a file or folder name of its own: not empty, neither "." nor "..", and
/// without "/" or "\".
bool isValidFileName(const juce::String& name);

/// The text of the browser's menu item that reveals a file.
juce::String showInFinderLabel();

} // namespace velmora
