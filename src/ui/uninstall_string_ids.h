#pragma once
// The string ids whose texts the installer copies into the uninstall data, in the order written
// there, so that the uninstaller speaks the installation's language without the archive.
#include <array>

namespace qelu {

inline constexpr std::array<int, 20> kUninstallStringIdList = {
    10, 15, 20, 30, 34, 35, 39, 49, 53, 55, 56, 57, 58, 59, 67, 68, 69, 70, 71, 74};

inline const std::array<int, 20>& UninstallStringIds() { return kUninstallStringIdList; }

}  // namespace qelu
