#pragma once
// The install sequence's own decisions that depend only on texts and flags: which words the
// question about a previous installation uses, whether to warn about an old version, the batch
// texts, and whether and how a restart is wanted.
#include "core/string.h"

namespace qelu {

// The string id that begins the question about installing over a previous installation: 3, or with
// compare_versions and both versions given, 4 (equal), 5 (the installed one is older) or 6 (newer).
int PreviousInstallationTextId(bool compare_versions, const String& previous_version,
                               const String& display_version);

// The warning about an installed version too old to be upgraded: when a minimum is not given, or
// the installed version is below it. Never for an installation that names no version.
bool IsBelowMinimumUpgrade(const String& previous_version, const String& minimum_version);

// The archive's batch ended by a line break, then the command line's commands.
String BatchText(const String& batch, const String& extra);

enum class RestartChoice {
  kNone,
  kWithoutQuestion,  // automatic mode restarts without asking
  kAsk,
};
// Only when the run needs a restart (kFlagRestartRequired); ask_in_automatic_mode is
// kFlagAskRestartInAutomaticMode.
RestartChoice DecideRestart(bool restart_required, bool automatic_mode, bool ask_in_automatic_mode);

}  // namespace qelu
