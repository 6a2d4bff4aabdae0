#pragma once
// The control ids of the dialog templates in qelu.rc, for the templates and for the code that fills
// and answers them. Macros, because the resource compiler reads this header too.

// OK, accept and next: the button that goes on.
#define IDC_FORWARD_BUTTON 1001
// Cancel and decline.
#define IDC_CANCEL_BUTTON 1003
// The license or readme text.
#define IDC_TEXT_EDIT 1005
// The frame that the progress bar fills.
#define IDC_BAR_FRAME 1007
// The line above the dialog's main control.
#define IDC_LABEL 1009
// The progress dialog's line of the current step.
#define IDC_PROGRESS_LINE 1011
#define IDC_BROWSE_BUTTON 1013
#define IDC_DIRECTORY_EDIT 1015
#define IDC_LANGUAGE_LIST 1017
#define IDC_PASSWORD_EDIT 1019
