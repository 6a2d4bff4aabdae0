#pragma once
// The license and readme series: the archive's texts shown one dialog at a time, each to be
// accepted before the next.
#include "core/containers.h"
#include "core/run_win32.h"
#include "core/string.h"

namespace qelu {

// Shows "LicenseDlg" for the text of kLicenseLeadingText and then each of license_texts, skipping
// blank texts, with "<product>" (the run's ProductName) and "<os>" filled in. Declining one ends
// the run at once; true once every text was accepted. Nothing is shown in automatic mode.
bool RunLicenseSeries(const RunValues& run, const Vector<String>& license_texts);
// The same with "ReadmeDlg", kReadmeLeadingText and readme_texts.
bool RunReadmeSeries(const RunValues& run, const Vector<String>& readme_texts);

}  // namespace qelu
