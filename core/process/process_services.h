#pragma once

namespace velmora
{

class AsyncBroadcaster;
class EventQueue;
class ProcessCoreCallback;
class PresetManagerModel;
class ParameterChanger;
class ParameterManager;
class GetParameterValue;
class UndoHistory;
class ActionHandler;
class PresetExtensionList;
class MidiControllerMap;

namespace filesystem
{
class FileSystem;
}

/// What the processor hands its process object: the event queue, which every product needs,
/// and the processor's other services. None is owned; each lives as long as the processor. A
/// pointer may be null where the service is not there (in tests, or before it is built), and a
/// product that needs one checks.
struct ProcessServices
{
    /// The only road from the process object's hooks into the engine.
    EventQueue& eventQueue;

    ProcessCoreCallback* coreCallback = nullptr;
    PresetManagerModel* presetModel = nullptr;
    filesystem::FileSystem* fileSystem = nullptr;
    ParameterChanger* parameterChanger = nullptr;
    ParameterManager* parameterManager = nullptr;
    GetParameterValue* parameterReader = nullptr;
    UndoHistory* undoHistory = nullptr;
    ActionHandler* actionHandler = nullptr;
    PresetExtensionList* extensionList = nullptr;
    MidiControllerMap* controllerMap = nullptr;
    /// Raised on every parameter change.
    AsyncBroadcaster* parameterBroadcaster = nullptr;
};

} // namespace velmora
