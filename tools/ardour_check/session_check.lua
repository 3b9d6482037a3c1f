-- Runs inside Ardour's headless Lua session tool (ardour7-lua), one step per process:
--
--   session_check.lua create DIR FORMAT PARAMETER VALUE SECONDS
--     makes the session "check" in DIR with the stereo track "Noise", records a take of
--     SECONDS seconds into it (the wrapper then puts the test signal into the take's files),
--     inserts Velmora in FORMAT (LV2 or VST3) first on the track, sets PARAMETER to VALUE
--     (normalised, 0 .. 1, in both formats), saves and closes.
--   session_check.lua read DIR FORMAT PARAMETER
--     opens the saved session and prints what the plug-in's PARAMETER holds; for the LV2, also
--     what the plug-in's own state holds once it is saved again (as the snapshot "reloaded").
--
-- Every line meant for the wrapper starts with "check:"; a failure prints "check: error ..."
-- and exits 1.

local function fail(message)
  print("check: error " .. message)
  os.exit(1)
end

local mode, dir, format, parameter = arg[1], arg[2], arg[3], arg[4]
if not (mode and dir and format and parameter) then
  fail("usage: session_check.lua create|read DIR LV2|VST3 PARAMETER [VALUE SECONDS]")
end
local plugin_type = ({ LV2 = ARDOUR.PluginType.LV2, VST3 = ARDOUR.PluginType.VST3 })[format]
if not plugin_type then fail("unknown format " .. format) end

-- The plug-in's automation control for the parameter `name`. Ardour names a VST3 control by
-- the parameter's name and an LV2 parameter (a patch property, as JUCE writes them) by
-- "property-" and the property's URI, whose last part is the name in lower case.
local function control_of(processor, name)
  local automatable = processor:to_automatable()
  local names = {}
  for id in automatable:all_automatable_params():iter() do
    local control = automatable:automation_control(id, false)
    local label = control:name()
    names[#names + 1] = "\"" .. label .. "\""
    if label == name or label:sub(-#name - 1) == ":" .. name:lower() then return control end
  end
  fail("the plug-in has no parameter \"" .. name .. "\", only " .. table.concat(names, ", "))
end

local function velmora_on(track)
  local processor = track:nth_plugin(0)
  if processor:isnil() then fail("the track holds no plug-in") end
  local plugin = processor:to_insert():plugin(0)
  if plugin:name() ~= "Velmora" then fail("the track's plug-in is " .. plugin:name()) end
  return processor
end

local function track_named(session, name)
  local route = session:route_by_name(name)
  if route:isnil() then fail("no track " .. name) end
  return route:to_track()
end

-- The text that JUCE's MemoryBlock::toBase64Encoding made, "SIZE." and six bits a character,
-- the lowest bits first.
local function decode_juce_base64(text)
  local alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
  local dot = text:find(".", 1, true)
  local size = dot and tonumber(text:sub(1, dot - 1))
  if not size then return nil end
  local bytes = {}
  for i = 1, size do bytes[i] = 0 end
  local bit = 0
  for character in text:sub(dot + 1):gmatch(".") do
    local sextet = alphabet:find(character, 1, true) - 1
    for b = 0, 5 do
      local k = (bit + b) // 8 + 1
      if (sextet >> b) & 1 == 1 and k <= size then bytes[k] = bytes[k] | (1 << ((bit + b) % 8)) end
    end
    bit = bit + 6
  end
  for i = 1, size do bytes[i] = string.char(bytes[i]) end
  return table.concat(bytes)
end

-- Ardour keeps no value for an LV2 patch property and does not learn one from the plug-in, so
-- what the plug-in holds is read from the state it gives Ardour to save: the newest state
-- folder of the processor, whose state.ttl holds the program as JUCE's base64 text. Ardour asks
-- the plug-in for its state at every save but keeps the former folder when the state is the
-- same as the one it loaded.
local function print_saved_state(session, processor)
  local folder = ARDOUR.LuaAPI.build_filename(session:path(), "plugins", processor:to_stateful():id():to_s())
  local newest
  for n = 1, 100 do
    local file = ARDOUR.LuaAPI.build_filename(folder, "state" .. n, "state.ttl")
    if ARDOUR.LuaAPI.file_test(file, ARDOUR.LuaAPI.FileTest.Exists) then newest = file end
  end
  if not newest then fail("no saved plug-in state in " .. folder) end
  local text = ARDOUR.LuaAPI.file_get_contents(newest):match('StateString> "([^"]+)"')
  local program = text and decode_juce_base64(text)
  local value = program and program:match("<Parameters [^>]*" .. parameter .. '="([^"]+)"')
  if not value then fail("the saved plug-in state holds no " .. parameter) end
  print(string.format("check: %s state \"%s\" = %s (%s)", format, parameter, value, newest:sub(#session:path() + 1)))
end

local function print_value(processor, label)
  local control = control_of(processor, parameter)
  print(string.format("check: %s %s \"%s\" = %.6g (range %.6g .. %.6g, default %.6g)", format,
    label, parameter, control:get_value(), control:lower(), control:upper(), control:normal()))
end

if mode == "create" then
  local value, seconds = tonumber(arg[5]), tonumber(arg[6])
  if not (value and seconds) then fail("create needs VALUE and SECONDS") end
  local session = create_session(dir, "check", 48000)
  if not session then fail("cannot create the session in " .. dir) end
  local track = session:new_audio_track(2, 2, nil, 1, "Noise", -1, ARDOUR.TrackMode.Normal, true):front()

  -- Ardour's Lua has no headless import: a take recorded from the engine's (silent) inputs
  -- makes the region and its two files, whose samples the wrapper replaces.
  track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  session:maybe_enable_record(false)
  ARDOUR.LuaAPI.usleep(200000)
  session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(math.floor(seconds * 1000000))
  session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(500000)
  track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
  if track:playlist():region_list():size() ~= 1 then fail("recording made no region") end

  local processor = ARDOUR.LuaAPI.new_plugin(session, "Velmora", plugin_type, "")
  if processor:isnil() then fail("Ardour does not find the " .. format .. " Velmora") end
  if track:add_processor_by_index(processor, 0, nil, true) ~= 0 then
    fail("cannot insert the plug-in")
  end
  ARDOUR.LuaAPI.usleep(300000)
  print_value(processor, "new")
  control_of(processor, parameter):set_value(value, PBD.GroupControlDisposition.NoGroup)
  ARDOUR.LuaAPI.usleep(300000)
  print_value(processor, "set")
  if session:save_state("", false, false, false, false, false) ~= 0 then fail("cannot save") end
  close_session()
elseif mode == "read" then
  local session = load_session(dir, "check")
  if not session then fail("cannot open the session in " .. dir) end
  local processor = velmora_on(track_named(session, "Noise"))
  ARDOUR.LuaAPI.usleep(300000)
  print_value(processor, "reloaded")
  if format == "LV2" then
    if session:save_state("reloaded", false, false, false, false, false) ~= 0 then fail("cannot save") end
    print_saved_state(session, processor)
  end
  close_session()
else
  fail("unknown step " .. mode)
end
