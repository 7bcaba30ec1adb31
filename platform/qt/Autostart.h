#pragma once
// "Start Kestrova with my session": an XDG autostart entry, kestrova.desktop in the autostart
// folder of the person's configuration, which the desktop reads at login. The entry names the
// program as it is installed: "kestrova" when the PATH's kestrova is this very program (an
// upgrade keeps it working), else this program's own file, quoted for the Exec line.
//
// The entry is the person's own: it is written owner-only, into a folder of theirs alone, as a
// new file put in place at once, so that a file or a link already there is replaced, never
// written through to another place.
#include <filesystem>
#include <optional>
#include <string>

namespace kestrova {

// The autostart folder: $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when XDG_CONFIG_HOME
// is unset, empty or not absolute. None without a home either.
std::optional<std::filesystem::path> AutostartFolder(const char* configHome, const char* home);

// What the Exec line runs: "kestrova" when a kestrova found on `searchPath` (a PATH value) is the
// file `program`, else `program` itself.
std::string AutostartCommand(const std::filesystem::path& program, const char* searchPath);

// One argument of an Exec line, quoted where the Desktop Entry rules ask for it and escaped for a
// desktop file's string value. Throws Failure for a control character or text that is not UTF-8,
// which an Exec line cannot hold.
std::string ExecArgument(const std::string& argument);

// The entry's whole text; with `startRun`, the program starts a run as soon as its window shows.
std::string AutostartEntryText(const std::string& command, bool startRun);

// The entry's file in `folder`.
std::filesystem::path AutostartEntryFile(const std::filesystem::path& folder);

// Writes the entry into `folder`, making the folder (owner-only) where it is missing, or removes
// the entry; removing one that is not there is no fault. Throws Failure, naming the file and why,
// when the folder is another account's or open to others' writing, or the system refuses.
void WriteAutostartEntry(const std::filesystem::path& folder, const std::string& command, bool startRun);
void RemoveAutostartEntry(const std::filesystem::path& folder);

// The switch as the Settings window sets it, for this program in this person's environment.
// Throws Failure as above, or when there is no home to keep an entry in.
void SetStartWithSession(bool on, bool startRun);
// Whether this person's autostart folder holds the entry now.
bool StartsWithSession();

} // namespace kestrova
