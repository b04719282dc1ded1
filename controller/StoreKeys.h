// Every key of the saved-data store, in one place: the persisted format of the game.
#pragma once

#include <array>
#include <string_view>

namespace controller::keys {

// Flush points. The store is saved right after these writes and nowhere else:
//   first-start defaults   after each of "deviceID", "controlType", "level1e", "google", each only
//                          when that default was written (four separate saves)
//   gem pickup, ten gems   every write of "totalGems"
//   set control type       every write of "controlType"
//   set quality            every write of "quality"
//   colour symbols         every write of "coloursymbols"
//   level completion       once after all records and unlocks; the saved-run deletion that
//                          follows saves again
//   resume save            once after all saved-run keys and "resume"
//   saved-run deletion     once after the fourteen deletions
// Every other write ("activeshopball", "ball2".."ball4", "google" = 1, "resume" from the menu,
// "result_gdpr", "result_gdpr_sdk", "showfps", "sfxvolume", "tiltrestx", "tiltresty", "tiltsensitivity", "bestrunghost") waits for the next save by any writer
// or the clean quit.

/// string, 8 letters and digits, written once at the first start.
inline constexpr std::string_view deviceID = "deviceID";
/// integer 1..6, the control scheme.
inline constexpr std::string_view controlType = "controlType";
/// integer, the quality level the player chose in the settings; absent until they choose one,
/// and then it wins over the level the device's graphics memory suggests, in every scene.
inline constexpr std::string_view quality = "quality";
/// integer, gems owned.
inline constexpr std::string_view totalGems = "totalGems";
/// integer 1..4, the chosen ball skin.
inline constexpr std::string_view activeShopBall = "activeshopball";
/// integer 1 once ball skin 2, 3 or 4 is unlocked.
inline constexpr std::string_view ball2 = "ball2";
inline constexpr std::string_view ball3 = "ball3";
inline constexpr std::string_view ball4 = "ball4";
/// integer 0/1, signed in to the games service; nothing reads it.
inline constexpr std::string_view google = "google";
/// integer 0/1, the consent question was answered.
inline constexpr std::string_view resultGdpr = "result_gdpr";
/// integer 0/1, the player consented; nothing reads it.
inline constexpr std::string_view resultGdprSdk = "result_gdpr_sdk";

// Settings that the settings panel keeps between scenes and launches.
/// integer 0/1, the frame-rate text is on.
inline constexpr std::string_view showFps = "showfps";
/// float 0..1, the loudness of the sound effects; absent means 1.
inline constexpr std::string_view effectsVolume = "sfxvolume";
/// floats, g: the tilt the player calibrated as the rest, where tilt steers straight. Absent
/// (or either one bad) means the rest of 0 sideways and -0.4 forward.
inline constexpr std::string_view tiltRestX = "tiltrestx";
inline constexpr std::string_view tiltRestY = "tiltresty";
/// float 0.3..2, the factor on the tilt away from its rest; absent or out of range means 1.
inline constexpr std::string_view tiltSensitivity = "tiltsensitivity";
/// integer 0/1, each crate colour also shows its own shape (see menus/ColourSymbols.h); absent,
/// another kind or another value means 0, off.
inline constexpr std::string_view colourSymbols = "coloursymbols";
/// integer 0/1, a see-through ball rolls the quickest finished run of the level being played (see
/// ball/BestRunGhost.h); absent, another kind or another value means 1, on.
inline constexpr std::string_view bestRunGhost = "bestrunghost";

// The saved run: an unfinished run that the menu can continue.
/// string, level name of the saved run.
inline constexpr std::string_view resumeLevelName = "resumelevelname";
/// float seconds, play time of the saved run.
inline constexpr std::string_view runTime = "t";
/// floats, the rise point of the saved run.
inline constexpr std::string_view checkpointX = "checkpointx";
inline constexpr std::string_view checkpointY = "checkpointy";
inline constexpr std::string_view checkpointZ = "checkpointz";
/// integer 0/1, 1 arms the next level scene to restore the saved run.
inline constexpr std::string_view resume = "resume";
/// integers 0/1, the crate colours collected in the saved run, in the order they are saved.
inline constexpr std::array<std::string_view, 8> colourFlags = {"zelena", "cervena", "modra",  "zluta",
                                                                 "fialova", "bila",   "azurova", "oranzova"};
/// Every saved-run key, in the order the saved-run deletion removes them.
inline constexpr std::array<std::string_view, 14> savedRun = {
    "zelena", "cervena", "modra",       "zluta",       "fialova",     "bila",  "azurova",
    "oranzova", "resumelevelname", "t", "checkpointx", "checkpointy", "checkpointz", "resume"};

// Per-level keys: the level name (see LevelIdentity.h) followed by a record word.
/// integer, best completion time in whole seconds.
inline constexpr std::string_view timeRecord = "time";
/// integer 0..3, best star rating.
inline constexpr std::string_view starsRecord = "stars";
/// integer, best score (always 0).
inline constexpr std::string_view scoreRecord = "score";

} // namespace controller::keys
