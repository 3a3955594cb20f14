#pragma once

#include "platform/support/SupportDefs.h"
#include "viewer/render/ViewerMessages.h"

// The viewer's own messages; RENDER_MODE_CHANGED comes with the 3-D view.
enum : uint32 {
  SELECT_WORLD = 0x27736C77,      // 'slw: the worlds list's selection changed
  DELETE_WORLD = 0x27646C77,      // 'dlw: "world" int32, the row to delete
  SCENE_LOADED = 0x276C6464,      // 'ldd: "source" the load, "scene" or null
  STOP_LOADER = 0x27737470,       // 'stp: "loader_item", stop or dismiss it
  PLAY_LOADER = 0x27706C7A,       // 'plz: "loader_item", start, pause or resume
  CLOSE_LOADERS = 0x27636C64,     // 'cld: the load window is closing its list
  SNAPSHOT_TIME_UP = 0x2774696D,  // 'tim: the snapshot's time is up
  OPEN_FILES = 0x276F706E,        // 'opn: show the file panel
  RELOAD_WORLD = 0x27726C64,      // 'rld: read the shown world's file again
  SAVE_PICTURE = 0x27706963,      // 'pic: write the 3-D view to a PNG
  CLOSE_WORLD = 0x27636C77,       // 'clw: delete the shown world
  SHOW_KEYS = 0x276B6579,         // 'key: show or hide the keys over the view
  SHOW_INFO = 0x27696E66,         // 'inf: show or hide the facts of the world
  SHOW_ABOUT = 0x27616274,        // 'abt: the program's name and version
  CAMERA_PRESET = 0x27636D70,     // 'cmp: "preset" int32, a CameraPreset
  RENDER_OPTION = 0x27726F70,     // 'rop: "option", the panel's check box to flip
  FOLLOW_CHANGES = 0x27666F6C,    // 'fol: follow the files shown, or stop
  FULL_SCREEN = 0x2766756C,       // 'ful: the main window fills the screen, or not
};

inline constexpr const char* kWorldField = "world";
inline constexpr const char* kSourceField = "source";
inline constexpr const char* kSceneField = "scene";
inline constexpr const char* kLoaderItemField = "loader_item";
inline constexpr const char* kMergeModelField = "merge_model";
// Of a drop: the modifier keys held as the files were dropped (int32).
inline constexpr const char* kModifiersField = "modifiers";
// SCENE_LOADED's "source" is the load; it also carries the load's serial
// number (int64), so that a late message is never taken for a newer load at
// the same address.
inline constexpr const char* kSerialField = "loader_serial";
// Marks the refs of the command line.
inline constexpr const char* kStartField = "velurn:start";
inline constexpr const char* kRefsField = "refs";
inline constexpr const char* kPresetField = "preset";
inline constexpr const char* kOptionField = "option";
inline constexpr const char* kOpenRecentMenu = "Open Recent";
