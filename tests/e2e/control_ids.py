"""The ids of the controls that tests press (wine.run's answers) and read (a box's controls)."""

# As an answer: the watcher's own choice, OK, Yes or Cancel.
DEFAULT = 0
# A message box's buttons.
OK, CANCEL, YES, NO = 1, 2, 6, 7
# The installer's dialogs: the forward button (OK, Next, I Agree) and the one beside it (Cancel).
DIALOG_OK, DIALOG_CANCEL = 1001, 1003
# The dialogs' read-only text, the label above it and the directory dialog's folder field.
DIALOG_TEXT, DIALOG_LABEL, DIALOG_DIRECTORY = 1005, 1009, 1015
