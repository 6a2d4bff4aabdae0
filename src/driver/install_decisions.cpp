/*
 * Turns version texts and flags into the choices the install sequence acts on; the functions share
 * no state and may be called in any order.
 */
#include "driver/install_decisions.h"

#include "core/string_ids.h"

namespace qelu {

int PreviousInstallationTextId(bool compare_versions, const String& previous_version,
                               const String& display_version) {
  // A blank version on either side means there is nothing to compare, so the plain text id is used
  // whatever compare_versions says.
  if (!compare_versions || previous_version.IsBlank() || display_version.IsBlank())
    return kPreviousInstallationFound;
  const int order = CompareVersions(previous_version.c_str(), display_version.c_str());
  if (order == 0) return kSameVersionInstalled;
  return order < 0 ? kOlderVersionInstalled : kNewerVersionInstalled;
}

bool IsBelowMinimumUpgrade(const String& previous_version, const String& minimum_version) {
  // For example, "1.2" warns with a blank minimum but not with "1.0", and a blank installed
  // version returns before the minimum is looked at.
  if (previous_version.IsBlank()) return false;
  return minimum_version.IsBlank() ||
         CompareVersions(previous_version.c_str(), minimum_version.c_str()) < 0;
}

String BatchText(const String& batch, const String& extra) {
  String text = batch;
  // A break is added only when the batch lacks one, so "copy a b\r\n" plus "del c" keeps a single
  // break.
  text.EnsureTrailingLineEnd();
  text.Append(extra);
  return text;
}

RestartChoice DecideRestart(bool restart_required, bool automatic_mode,
                            bool ask_in_automatic_mode) {
  if (!restart_required) return RestartChoice::kNone;
  if (automatic_mode && !ask_in_automatic_mode) return RestartChoice::kWithoutQuestion;
  return RestartChoice::kAsk;
}

}  // namespace qelu
