#pragma once
#include <functional>
#include <string>
#include <vector>

// Where setup offers to install, and the paths it builds from the dialog's
// texts. A place is a directory; the program goes into kInstallDirName
// below it.
constexpr const char* kInstallDirName = "/quindale";

// The home directory first, then /opt and /usr/local when writable, then
// the writable volumes mounted under /media, /run/media and /mnt, each once.
// `mounts` is the text of /proc/self/mounts.
std::vector<std::string> BuildInstallPlaces(const std::string& home, const std::string& mounts,
                                            const std::function<bool(const std::string&)>& isWritable);
// The same for this machine and user.
std::vector<std::string> SystemInstallPlaces();

// The Source Path text for the directory setup was started from: one
// trailing "/" dropped, so the root stays "/".
std::string SourcePathText(const std::string& programDir);
// A directory text followed by "/", without doubling one that is there.
std::string DirWithSlash(const std::string& dir);
// The directory setup installs into for `place`, with its trailing "/".
std::string TargetDirFor(const std::string& place);
