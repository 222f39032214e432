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
