# Language: English, translated from fr.ftl.
# Every id exists in every language, with the same variables as in fr.ftl.
# Style: sentence case; an ellipsis (…) on commands that ask for more input
# before acting; curly quotes “…”.

## Main window
window-no-document = No document: start “quorvane FILE.pdf”.
window-documents-open = { $count ->
    [0] No document open
    [one] { $count } document open
   *[other] { $count } documents open
}
window-document-pages = { $name }: { $pages ->
    [one] { $pages } page
   *[other] { $pages } pages
}

## Opening documents
open-file-missing = File not found: { $file }
open-file-folder = “{ $file }” is a folder, not a PDF file.
open-file-special = “{ $file }” is not a regular file (pipe, socket or device).
open-file-unreadable = Cannot read “{ $file }”: { $reason }
open-file-too-large = “{ $file }” is too large to open.
open-not-pdf = “{ $file }” is not a readable PDF.
open-password = “{ $file }” is protected by a password.
open-no-page = “{ $file }” has no page.
open-engine-failure = Cannot show “{ $file }”: { $reason }
open-engine-missing = The PDF rendering engine was not found (places tried: { $places }).

## Command line
cli-unknown-option = Unknown option: { $option }
cli-usage = Usage: quorvane [FILE.pdf …]

## Graphics engine
gpu-backend-auto = Automatic
gpu-backend-software = Software (no graphics card)

## Reports and session log
report-journal-title = { $app } log
report-crash-title = { $app } crash report
report-stop-title = { $app } unexpected stop report
report-stop-body = The previous session ended without a normal close (PDF engine crash, forced stop or power loss).
report-application = Application: { $name }
report-system = System: { $system }
report-session = Session: { $session }, started { $date }
report-moment = Moment: { $seconds } s after start
report-thread = Thread: { $value }
report-panic = Error: { $value }
report-location = Location: { $value }
report-trace = Call stack:
report-actions = Last actions (without document content):
report-no-action = (no action recorded)
report-session-log = Session log:
report-next-launch = Next launch: { $date }
report-action-open = open
report-action-new = new document
report-action-close-tab = close tab
report-action-quit = quit
report-action-opened = document opened
report-action-open-failed = opening failed
report-action-saved = document saved
report-action-save-failed = saving failed
report-action-save-suspended = saving suspended: file changed on disk
report-action-graphics-restart = graphics engine restart
report-action-update-check = update check
report-action-update-download = update download
report-action-update-on-close = update on close
report-action-rollback-on-close = back to the previous version on close
report-action-office-conversion = office conversion
report-action-command = command { $name }
report-action-mode = mode { $name }
report-action-tool-searched = tool searched { $name }
notice-previous-report = The previous session did not end normally; its report is in “{ $file }”.
notice-copy-report = Copy the report
notice-dismiss = Dismiss
recovery-reason-interrupted = internal application error
recovery-found = A recovery copy of “{ $name }” was found.
recovery-found-many = { $count } recovery copies were found.
recovery-restore = Restore
recovery-untitled = untitled document
startup-failure-title = Quorvane could not open its window
startup-failure-text = No graphics engine of this computer could show the Quorvane window. Update the graphics card driver, then start Quorvane again.
gpu-failure-tried = Engines tried: { $backends }
window-opening = Opening “{ $file }”…
