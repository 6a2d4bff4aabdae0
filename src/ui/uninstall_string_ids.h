/*
 * Holds a fixed table of twenty string ids and an accessor for it. The uninstall texts are written
 * by position in this table.
 */
#pragma once
// The string ids whose texts the installer copies into the uninstall data, in the order written
// there, so that the uninstaller speaks the installation's language without the archive.
#include <array>

#include "core/string_ids.h"

namespace qelu {

// The 20 must match the entries. More initializers fail to compile, and fewer would leave trailing
// zeros as ids. Moving an entry changes which text lands at which position in the uninstall data.
inline constexpr std::array<int, 20> kUninstallStringIdList = {kUninstallFailureSummary,
                                                               kUninstallCompletionCaption,
                                                               kQuestionCaption,
                                                               kVolumeNotFound,
                                                               kUninstallCompletionMessage,
                                                               kSharedFileCaption,
                                                               kInstallingLabel,
                                                               kCancelButtonText,
                                                               kUninstallQuestion,
                                                               kUninstallingCaption,
                                                               kFontQuestion,
                                                               kFontCaption,
                                                               kFileStaysLeadIn,
                                                               kSharedFileQuestion,
                                                               kProgressRemovingFonts,
                                                               kProgressCleaningUp,
                                                               kProgressRemovingRegistry,
                                                               kProgressRemovingAssociations,
                                                               kUninstallingLabel,
                                                               kUninstallRestartQuestion};

// Returns a reference to the one constexpr table, so no copy is made.
inline const std::array<int, 20>& UninstallStringIds() { return kUninstallStringIdList; }

}  // namespace qelu
