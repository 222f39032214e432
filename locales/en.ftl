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

## Tool finder: names, descriptions and synonyms
menu-reduce = Reduce size
menu-tools = Tools
gallery-reduce-detail = Make the file lighter to send
menu-convert-document = Convert document…
menu-file = File
gallery-convert = Convert
gallery-convert-detail = To Word, Excel, images or text
menu-combine = Combine files…
gallery-combine-detail = Join several files into one PDF
menu-protect = Protect with a password…
gallery-protect-detail = Encrypt and restrict permissions
menu-ocr = Recognise text (OCR)…
gallery-ocr-detail = Make scanned text searchable
menu-form-design = Design a form
gallery-prepare-form = Prepare a form
gallery-prepare-form-detail = Create and edit fields
menu-compare = Compare documents…
gallery-compare = Compare
gallery-compare-detail = See the differences between two versions
menu-decorate = Headers, watermarks and numbers…
gallery-decorate-detail = Headers, footers and watermarks
annotate-tool-redact = Redact
gallery-redact-detail = Remove information for good
menu-sanitize = Sanitise document…
gallery-sanitize-detail = Remove hidden data
sign-certified = Sign with a certificate
gallery-sign-certified-detail = Electronic signature with a certificate
menu-accessibility = Check accessibility…
gallery-accessibility-detail = Check that everyone can read it
sidebar-layers = Layers
menu-view = View
sidebar-tags = Tags
catalog-bates = Bates numbering
catalog-bates-path = Tools › Numbering
menu-page-labels = Page labels…
menu-flatten-annotations = Flatten annotations
tool-form-flatten = Flatten form
menu-form-regenerate = Regenerate field appearances
catalog-admin-settings = Administration settings
prefs-title = Preferences
annotate-tool-highlight = Highlight
annotate-tool-underline = Underline
annotate-tool-strike-out = Strike out
annotate-tool-note = Note
annotate-tool-free-text = Text box
annotate-tool-callout = Callout
annotate-tool-ink = Freehand drawing
annotate-tool-rectangle = Rectangle
annotate-tool-ellipse = Ellipse
annotate-tool-arrow = Arrow
annotate-tool-line = Line
annotate-tool-stamp = Stamp
annotate-tool-measure = Measure
menu-redact-search = Search and redact…
menu-redact-apply = Apply redactions
menu-edit = Edit
tool-edit-text = Edit text
tool-add-text = Add text
menu-insert-image = Insert image…
menu-find-replace = Find and replace…
menu-links = Links…
menu-form-recognize = Recognise fields
tool-fill = Fill in
menu-sign = Sign…
menu-highlight-fields = Highlight fields
menu-field-names = Show field names
menu-form-export = Export form data…
menu-form-import = Import form data…
tool-form-clear = Clear fields
tool-reset-form = Reset form
menu-form = Form
menu-form-merge = Merge data into the form…
menu-rotate-right = Rotate right
menu-rotate-left = Rotate left
menu-delete = Delete pages
menu-duplicate = Duplicate pages
menu-insert-blank = Insert blank page
menu-insert-pdf = Insert pages from a PDF…
menu-crop = Crop pages…
menu-extract = Extract pages…
tool-copy = Copy
menu-rotate-view-right = Rotate view
menu-fit-width = Fit width
menu-fit-page = Fit page
menu-fullscreen = Full screen
menu-reading-mode = Reading mode
prefs-dark-pages-name = Dark pages
prefs-appearance-path = Preferences › Appearance
menu-print = Print…
menu-properties = Document properties…
menu-export-images = Export as images…
menu-add-bookmark = Add bookmark
menu-convert-files = Convert files to PDF…
finder-all-tools = All tools
catalog-all-tools-path = Tool finder
catalog-reduce-desc = Compress images and make the file smaller
catalog-reduce-syn = compress, shrink, optimise, file size
catalog-convert-document-desc = Save the PDF in another format
catalog-convert-document-syn = export, word, excel, docx, text
catalog-combine-desc = Put several documents together into one
catalog-combine-syn = merge, join, assemble
catalog-protect-desc = Require a password and restrict printing or copying
catalog-protect-syn = encrypt, password, secure
catalog-ocr-desc = Add searchable text to scanned pages
catalog-ocr-syn = recognition, scan, scanned
catalog-prepare-form-desc = Place fields to fill in on the pages
catalog-prepare-form-syn = fields, create form
catalog-compare-desc = Show what changed between two documents
catalog-compare-syn = differences, versions, diff
catalog-decorate-desc = Add headers, footers, numbers and watermarks
catalog-decorate-syn = header, footer, watermark, page numbers
catalog-redact-desc = Hide text or an area for good
catalog-redact-syn = black out, hide, censor
catalog-sanitize-desc = Remove metadata, scripts and hidden content
catalog-sanitize-syn = clean, metadata, privacy
catalog-sign-certified-desc = Sign digitally with your certificate
catalog-sign-certified-syn = digital signature, certificate, pades
catalog-accessibility-desc = Check that the document reads with assistive technology
catalog-accessibility-syn = screen reader, pdf/ua, accessible
catalog-layers-desc = Show or hide the document's layers
catalog-layers-syn = layers, optional content, ocg
catalog-tags-desc = Browse the document's tagged structure
catalog-tags-syn = structure, tags
catalog-bates-desc = Number the pages of several documents in sequence
catalog-bates-syn = bates, legal numbering
catalog-page-labels-desc = Set the page numbering that is shown
catalog-page-labels-syn = numbering, roman numerals
catalog-flatten-annotations-desc = Merge the annotations into the pages
catalog-flatten-annotations-syn = flatten, burn in
catalog-form-flatten-desc = Turn the fields into fixed content
catalog-form-flatten-syn = flatten, lock fields
catalog-form-regenerate-desc = Redraw how every field looks
catalog-form-regenerate-syn = appearances, redraw
catalog-admin-settings-desc = Settings set by the administrator
catalog-admin-settings-syn = administrator, policy, lock
catalog-highlight-desc = Highlight text in colour
catalog-highlight-syn = highlighter, marker
catalog-underline-desc = Underline text
catalog-underline-syn = underlined
catalog-strike-out-desc = Strike out text
catalog-strike-out-syn = strikethrough, cross out
catalog-note-desc = Add a note on the page
catalog-note-syn = comment, sticky note
catalog-free-text-desc = Write text straight onto the page
catalog-free-text-syn = free text, typewriter
catalog-callout-desc = Comment on a spot with a linked bubble
catalog-callout-syn = speech bubble
catalog-ink-desc = Draw freehand
catalog-ink-syn = pen, pencil, drawing
catalog-rectangle-desc = Draw a rectangle
catalog-rectangle-syn = square, box
catalog-ellipse-desc = Draw an ellipse or a circle
catalog-ellipse-syn = circle, oval
catalog-arrow-desc = Draw an arrow
catalog-arrow-syn = pointer
catalog-line-desc = Draw a straight line
catalog-line-syn = straight line, rule
catalog-stamp-desc = Put a stamp such as Approved or Confidential
catalog-stamp-syn = approved, confidential, draft
catalog-measure-desc = Measure distances and areas
catalog-measure-syn = distance, area, perimeter, ruler
catalog-redact-search-desc = Find the words to redact across the document
catalog-redact-search-syn = search, redact, pattern
catalog-redact-apply-desc = Remove the marked areas for good
catalog-redact-apply-syn = apply, burn redactions
catalog-edit-text-desc = Correct the existing text of the pages
catalog-edit-text-syn = correct, change text
catalog-add-text-desc = Add a new block of text
catalog-add-text-syn = write, new text
catalog-insert-image-desc = Place an image on the page
catalog-insert-image-syn = picture, photo, logo
catalog-find-replace-desc = Replace a word throughout the document
catalog-find-replace-syn = replace, substitute
catalog-links-desc = Create and edit the links of the pages
catalog-links-syn = hyperlink, url
catalog-recognize-fields-desc = Detect areas to fill in and make them fields
catalog-recognize-fields-syn = detect, automatic, fields
catalog-fill-desc = Type the answers into the fields
catalog-fill-syn = fill, type, complete
catalog-sign-desc = Add your handwritten signature
catalog-sign-syn = signature, initials
catalog-highlight-fields-desc = Make the fields to fill in stand out
catalog-highlight-fields-syn = fields, highlight
catalog-field-names-desc = Show each field's technical name
catalog-field-names-syn = names, field ids
catalog-form-export-desc = Save the entered values to a file
catalog-form-export-syn = fdf, xfdf, csv, export
catalog-form-import-desc = Fill the fields from a data file
catalog-form-import-syn = fdf, xfdf, csv, import
catalog-form-clear-desc = Erase the values of every field
catalog-form-clear-syn = erase, clear
catalog-reset-form-desc = Put back the fields' default values
catalog-reset-form-syn = reset, defaults
catalog-form-merge-desc = Produce one filled document per data row
catalog-form-merge-syn = mail merge, batch
catalog-rotate-desc = Turn the pages a quarter turn to the right
catalog-rotate-syn = turn, rotate, clockwise
catalog-rotate-left-desc = Turn the pages a quarter turn to the left
catalog-rotate-left-syn = turn, rotate, anticlockwise
catalog-delete-desc = Remove the chosen pages
catalog-delete-syn = remove, delete
catalog-duplicate-desc = Copy the chosen pages after themselves
catalog-duplicate-syn = copy, duplicate
catalog-insert-blank-desc = Add an empty page
catalog-insert-blank-syn = empty page, blank
catalog-insert-pdf-desc = Add the pages of another document
catalog-insert-pdf-syn = insert, add pages
catalog-crop-desc = Cut the margins of the pages
catalog-crop-syn = trim, margins
catalog-extract-desc = Save pages into a new file
catalog-extract-syn = extract, split
catalog-copy-desc = Copy the selection to the clipboard
catalog-copy-syn = copy, clipboard
catalog-rotate-view-desc = Turn the view without changing the file
catalog-rotate-view-syn = turn view, orientation
catalog-fit-width-desc = Zoom to the width of the window
catalog-fit-width-syn = width, zoom
catalog-fit-page-desc = See the whole page in the window
catalog-fit-page-syn = whole page, zoom
catalog-fullscreen-desc = Fill the whole screen
catalog-fullscreen-syn = full screen, presentation
catalog-reading-mode-desc = Read without bars or panels
catalog-reading-mode-syn = reading, focus
catalog-night-mode-desc = Show the pages in dark tones
catalog-night-mode-syn = night, dark
catalog-print-desc = Send the document to a printer
catalog-print-syn = print, printer
catalog-properties-desc = Title, author and other file information
catalog-properties-syn = metadata, author, title, information
catalog-export-images-desc = Save the pages as images
catalog-export-images-syn = png, jpeg, pictures
catalog-add-bookmark-desc = Mark the page shown in the bookmarks
catalog-add-bookmark-syn = bookmark, outline
catalog-convert-files-desc = Turn images and documents into PDF
catalog-convert-files-syn = create pdf, images to pdf
catalog-all-tools-desc = See the list of every tool
catalog-all-tools-syn = tools, list, everything

## Updates: causes of failure
cause-update-offline = The update server cannot be reached. Check your connection.
cause-update-not-published = No update is published at this address.
cause-update-denied = The update server refuses access.
cause-update-server = The update server sent an unexpected answer.
cause-update-damaged = The update package arrived damaged or incomplete.
cause-update-cancelled = The download was cancelled.
cause-update-disk = The update could not be saved to disk.
cause-update-manifest-signature = The update announcement is not signed by the publisher: it was ignored.
cause-update-signature = The package received does not match the signed update: it was refused.

## Updates: notices
update-check-title = Could not check for updates
update-failed-title = Update failed
update-retry = Try again
update-up-to-date = Quorvane { $version } is up to date.
update-available = Quorvane version { $version } is available.
update-install = Install
update-notes = What's new
update-download-page = Download page
update-ready = Version { $version } is ready: restart to install it.
update-restart = Restart

## Giving up changes in progress
operation-abandon-continue = Continue
operation-abandon-discard = Discard

## Page view
page-render-failed = This page could not be displayed

## Document tabs and key names
tabs-new = New tab
tabs-compare = Compare tabs
tabs-list = List of tabs
tabs-close-named = Close { $name }
toolbar-name-modified = { $name } (modified)
tabs-modified-entry = { $title } •
menu-context = Context menu
tabs-close = Close tab
tabs-close-others = Close other tabs
tabs-close-right = Close tabs to the right
tabs-show-in-folder = Show in folder
tabs-copy-path = Copy path
tabs-path-copied = Path of “{ $name }” copied
prefs-scale-percent = { $percent }%
key-shift = Shift
key-enter = Enter
key-minus = Minus
key-space = Space
key-comma = Comma
key-slash = Slash
key-equals = Equals
key-delete = Del
key-escape = Esc
key-page-up = Page Up
key-page-down = Page Down
key-period = Period
key-backspace = Backspace
key-arrow-up = Up Arrow
key-arrow-down = Down Arrow
key-arrow-left = Left Arrow
key-arrow-right = Right Arrow
key-home = Home
key-end = End

## Tabs
untitled = Untitled
engine-missing-developer = The PDF engine (libpdfium.so) cannot be found: place it beside the executable or name its location in PDFIUM_DYNAMIC_LIB_PATH.

## Keys and object alignment
objects-align-left = Align left
objects-align-center = Centre horizontally
objects-align-right = Align right
objects-align-top = Align top
objects-align-middle = Centre vertically
objects-align-bottom = Align bottom

## Page changes
action-rotation = Rotate pages
action-move = Move pages
action-insert-blank = Insert blank page
error-rotation = Could not rotate
error-move = Could not move the pages
error-insert = Could not insert
error-undo = Could not undo
error-redo = Could not redo
error-details = Details
reason-restricted-assemble = The document forbids changing or assembling its pages.
action-crop = Crop pages
action-reset-crop = Remove crop
action-insert-pages = Insert pages
error-crop = Cannot crop
error-reset-crop = Cannot remove the crop
crop-unchanged = The pages already have this crop: nothing changed.
toast-cropped = { $count } pages cropped
toast-crop-reset = Crop removed from { $count } pages
toast-undo = Undo
reason-restricted-modify = The document forbids changing its content.
recovery-failed = The recovery copy could not be written ({ $reason }): if the program stopped abruptly, unsaved changes would be lost. Save the document.

## Save, close and quit
unsaved-title = Unsaved changes
unsaved-text = “{ $name }” has changes that are not saved. Do you want to save them?
unsaved-save = Save
unsaved-discard = Don’t save
common-cancel = Cancel
common-ok = OK
password-title = Protected document
password-text = “{ $name }” is protected by a password.
password-open = Open
password-refused = Wrong password.
error-save = The document could not be saved
error-save-as = “{ $name }” could not be saved
save-retry = Try again
menu-save-as = Save as…
toast-saved = “{ $name }” saved
toast-copy-saved = Copy saved: “{ $name }”
error-new-document = No new document
cause-new-document-unavailable = Creating an empty document is not possible yet.
error-annotate = The annotation could not be changed
cause-annotate-not-applied = The change was not applied to the document.

find-bar-hint = Find in document
find-bar-count = { $count ->
    [0] No results
    [one] 1 result
   *[other] { $count } results
}
find-bar-position = { $current } of { $count }
toast-text-copied = { $count ->
    [one] 1 character copied
   *[other] { $count } characters copied
}
copy-nothing-selected = Nothing is selected to copy.
toast-text-copy-stopped = Copy stopped.
toast-image-copied = Image copied
toast-image-copy-failed = The image could not be copied
reason-restricted-copy = The document does not allow copying its text.
# Toasts and the tab strip
toast-dismiss = Dismiss notification
toast-info = Information
toast-success = Success
toast-warning = Warning
error-icon = Error
error-show-folder = Could not show the folder “{ $folder }”
cause-show-folder = The folder may have been moved or deleted.
tabs-welcome = Welcome
panel-close = Close panel
panel-fill-sign = Fill & Sign
inspector-name-properties = Properties
inspector-empty = Nothing to inspect yet.
toolbar-show-inspector = Show the { $panel } panel
toolbar-hide-inspector = Hide the { $panel } panel
# Dropped and handed-over files; replies of the file panels
drop-skipped-unsupported = Files set aside (unsupported type): { $names }
drop-skipped-name = “{ $name }”
drop-skipped = Files not inserted: { $names }.
dropped-title = Dropped files
dropped-text = { $count ->
    [one] What should be done with this file?
   *[other] What should be done with these { $count } files?
}
dropped-text-convert = These files are not PDFs: they can be converted to PDF.
dropped-combine = Combine into one PDF
dropped-tabs = Open in tabs
dropped-insert = Insert into the document
dropped-convert = Convert to PDF
merge-scripts-unfollowed = Fields were renamed: the scripts of { $names } may name the old name.
action-insert-pdf = Insert a PDF
error-open = “{ $name }” could not be opened
error-read-details = The document could not be read
cause-unexpected = An unexpected error occurred.
attachments-saved = Attachment saved: “{ $name }”
error-extract-attachment = The attachment could not be extracted
error-open-attachment = The attachment could not be opened
cause-no-application = No application is installed to open this kind of file.
certified-done = Document certified: “{ $name }”
certified-done-timestamped = Document certified with a timestamp: “{ $name }”
certified-done-long-term = Document certified, with long-term validation data: “{ $name }”
certified-revocation-unknown-toast = “{ $name }” is certified, but the revocation status of a certificate is unknown.
certified-revocation-unreachable-toast = “{ $name }” is certified, but the revocation server of a certificate could not be reached.
toast-show-folder = Show folder
error-sign-certified = “{ $name }” could not be certified
catalog-about-name = About Quorvane
catalog-language-fr = Interface in French
catalog-language-en = Interface in English
catalog-language-de = Interface in German
catalog-language-es = Interface in Spanish
catalog-language-it = Interface in Italian
catalog-menu-desc = Menu command
catalog-scale-100 = Interface size 100 %
catalog-scale-125 = Interface size 125 %
catalog-scale-150 = Interface size 150 %
catalog-scale-175 = Interface size 175 %
catalog-scale-200 = Interface size 200 %
catalog-theme-light-syn = light theme, day mode, bright
catalog-theme-dark-syn = dark theme, night mode, dark
language-system = System language
menu-about = About { $app }
menu-quit-app = Quit { $app }
menu-actual-size = Actual size
menu-back = Back
menu-forward = Forward
menu-clear-recent = Clear recent files
menu-copy = Copy
menu-cut = Cut
menu-paste = Paste
menu-deselect = Deselect
menu-find = Find…
menu-find-next = Find next
menu-find-previous = Find previous
menu-find-tool = Find a tool…
menu-first-page = First page
menu-last-page = Last page
menu-previous-page = Previous page
menu-next-page = Next page
menu-go-to = Go to
menu-go-to-page = Go to page…
menu-form-clear = Clear fields
menu-form-flatten = Flatten form
menu-reset-form = Reset form
menu-previous-field = Previous field
menu-next-field = Next field
menu-guide = Guided tour
menu-help = Help
menu-help-page = Help
menu-language = Language
menu-mode = Task
menu-move-up = Move towards the start
menu-move-down = Move towards the end
menu-new = New
menu-open = Open…
menu-recent = Recent files
menu-next-tab = Next tab
menu-previous-tab = Previous tab
menu-notifications = Notifications
menu-objects = Objects
menu-pages = Pages
menu-panels = Panels
menu-preferences = Preferences…
menu-quit = Quit
menu-redo = Redo
menu-undo = Undo
menu-report-problem = Report a problem…
menu-report-problem-tip = Opens the support page in your browser
menu-reset-view-rotation = Reset view rotation
menu-rotate-view-left = Rotate view left
menu-save = Save
menu-save-copy = Save a copy…
menu-select-all = Select all
menu-select-page-text = Select the page's text
menu-shortcuts = Keyboard shortcuts
menu-theme = Theme
menu-ui-scale = Interface size
menu-ui-scale-up = Larger interface
menu-ui-scale-down = Smaller interface
menu-website = Quorvane website
menu-whats-new = What's new
menu-window = Window
menu-write-text = Write text
menu-zoom-in = Zoom in
menu-zoom-out = Zoom out
menu-not-ready = Unavailable: not in this version yet
mode-read = Read
mode-edit = Edit
mode-annotate = Comment
mode-organize = Pages
mode-form = Fill and sign
mode-protect = Protect
objects-back = Send to back
objects-front = Bring to front
objects-distribute-horizontal = Distribute horizontally
objects-distribute-vertical = Distribute vertically
objects-merge = Merge texts
objects-split = Split text
objects-same-height = Same height
objects-same-width = Same width
objects-same-size = Same size
reason-quorvane = Unavailable: answer the open question first
reason-engine = Unavailable: the PDF engine did not start
reason-no-document = Unavailable: no open document — open a PDF
reason-saving = Unavailable: saving in progress
reason-not-modified = Unavailable: no changes to save
reason-nothing-to-undo = Unavailable: nothing to undo
reason-nothing-to-redo = Unavailable: nothing to redo
reason-one-tab = Unavailable: only one tab is open
reason-gone = Unavailable: this item no longer exists
sidebar-thumbnails = Thumbnails
sidebar-bookmarks = Bookmarks
sidebar-comments = Comments
sidebar-attachments = Attachments
sidebar-results = Search results
sidebar-signatures = Signatures
theme-system = System theme
theme-light = Light
theme-dark = Dark
view-continuous = Continuous scrolling
view-single = Single page
view-two = Two pages
gpu-relaunched = Quorvane restarted after a graphics engine error.
gpu-relaunched-documents = Quorvane restarted after a graphics engine error; your documents were reopened.
gpu-fell-back = Drawing with { $used }: { $count ->
    [one] this graphics engine did not work
   *[other] these graphics engines did not work
} ({ $failed }).
gpu-backend-default = default choice
whats-new-title = What's new in Quorvane { $version }
whats-new-since = Since version { $version }
whats-new-empty = No changes noted for this version.
whats-new-unreleased = Next version (in preparation)
whats-new-version = Version { $version }
whats-new-version-date = Version { $version } · { $date }
whats-new-close = Close

# Drop target of the document area
drop-to-open = Drop the file to open it
drop-to-choose = Drop the files: you will choose what to do with them next
drop-to-choose-insert = Drop the files: open, combine or insert into this document

# A document without pages
organize-empty-title = This document has no pages
organize-empty-text = Add a blank page or insert a PDF to continue.
organize-insert-blank = Blank page
length-unknown-unit = Unknown unit in “{ $text }”.
finder-placeholder = Search for a tool, command or setting…
finder-none = No results.
finder-blank = Type a few words to find a tool.
finder-close = Close
close-several-title = Close several modified documents
close-several-text = { $count ->
    [one] One of the documents to close has unsaved changes.
   *[other] { $count } tabs are to be closed, several of them with unsaved changes.
}
close-several-review = Review them

file-dialog-save-as = Save as
file-dialog-open = Open a document
save-replace-title = Replace the file?
save-replace-text = “{ $name }” already exists in “{ $folder }”. Replace it?
overwrite-replace = Replace
redact-guard-title = Redactions not applied
redact-guard-text = { $count ->
    [one] “{ $name }” carries 1 mark that is not applied: the text under it stays readable and copyable.
   *[other] “{ $name }” carries { $count } marks that are not applied: the text under them stays readable and copyable.
}
redact-guard-keep-save = Save without applying…
required-title = Required fields are empty
required-text = { $count ->
    [one] This form has one empty required field:
   *[other] This form has { $count } empty required fields:
}
required-save-anyway = Save anyway
drop-more = … and { $count } more
xfa-hybrid-title = The XFA data will not be updated
xfa-hybrid-text = Adobe Acrobat would show the old values. Remove the XFA data so that every reader shows yours.
xfa-hybrid-keep = Keep the XFA data

# Status bar, page and zoom controls
status-page = Page { $page } of { $count }
status-page-count = / { $count }
status-no-page = No pages
status-page-field-labels = Type a page number or a page label
status-page-out-of-range = { $count ->
    [one] This document has only one page: type 1.
   *[other] Type a page number between 1 and { $count }.
}
status-view-rotated = View turned
thumbnail-page-label = Page label: { $label }
zoom-field = Zoom
zoom-presets = Zoom levels
zoom-fit-width = Fit width
zoom-fit-page = Whole page

# Links
link-dialog-text = This link leads to { $url }
common-open = Open
error-link-unsupported = Unsupported link
cause-link-unsupported = Only web links (http, https) and mail addresses (mailto) can be opened.

# Page context menu
context-search-for = Search for “{ $text }”
menu-extract-page = Extract page…
menu-delete-page = Delete page

# Edit mode task panels and page layer
task-panel-leave-tool = Leave the tool
edit-panel-objects = Text and objects
edit-panel-add-text = Add text
edit-panel-links = Links
edit-panel-find-replace = Find and replace
edit-panel-recognise-text = Recognise text
edit-panel-show-details = Show details
edit-panel-leave-find-replace = Close find and replace
tool-bar-text-editing = Editing text
objects-hint = Click a text block or an object to change it
edit-panel-pan-hint = Hold Space to move the view
replace-one-reason-read-only = The document cannot be changed now
replace-one-reason-none = No match chosen
replace-current-locked = Not editable
form-fields-title = Form fields
form-fields-hint = Choose a field type or click a field
form-fields-hint-drawing = Draw the field on the page
form-fields-hint-selection = Ctrl+click adds a field to the selection
form-fields-name = Name
form-fields-type = Type
form-fields-done = Done
edit-switch-text = Edit text tool
edit-switch-image = Image tool, image chosen
edit-taken-text = Text block selected
edit-taken-image = Image selected
redaction-kind-text = Mark text
redaction-kind-area = Mark an area
redaction-mark-row = Page { $page }
action-text-edit = Text edit
error-text-edit = The text could not be changed
edit-block-apply = Apply

# Top bar and mode tool strip
toolbar-all-tools = All tools
toolbar-all-tools-tip = All tools, arranged by use
status-saving = Saving…
status-modified = Modified
status-unsaved = Not saved yet
status-saved = Saved
toolbar-save = Save the document
toolbar-search = Search
search-hint = Search the document
search-count = { $current } of { $count }
search-count-only = { $count ->
    [one] { $count } result
   *[other] { $count } results
}
search-no-result = No results
search-searching = Searching…
search-previous = Previous
search-next = Next
search-close = Close the search
toolbar-nothing-to-undo = Nothing to undo
toolbar-nothing-to-redo = Nothing to redo
menu-undo-action = Undo { $action }
menu-redo-action = Redo { $action }
toolbar-more = More
task-bar-more = More
mode-read-tip = Read, search and move through the document
mode-annotate-tip = Highlight, annotate and comment on the document
mode-form-tip = Fill in, sign and export a form
mode-edit-tip = Edit the text, images and fields
mode-organize-tip = Reorder, extract and delete pages
mode-protect-tip = Redact, protect and clean up before sharing
tool-hand = Hand
tool-hand-tip = Move the page
tool-edit-text-tip = Select and edit text and objects
tool-find-replace = Find and replace
tool-find-replace-entry = Find and replace…
tool-find-replace-tip = Replace a text throughout the document
tool-prepare-form = Form fields
tool-prepare-form-tip = Create and edit the form's fields
tool-add-text-tip = Write new text on the page
tool-insert-image-entry = Insert an image…
tool-insert-image-tip = Place an image on the page
tool-links = Links
tool-links-entry = Link…
tool-links-tip = Create and edit the pages' links
annotate-tool-select = Select
annotate-tool-select-tip = Select annotations
annotate-tool-highlight-tip = Highlight text
annotate-tool-underline-tip = Underline text
annotate-tool-strike-out-tip = Strike out text
annotate-tool-note-tip = Add a note
annotate-tool-free-text-tip = Write in a text box
annotate-tool-callout-tip = Add a callout pointing at a spot
annotate-tool-rectangle-tip = Draw a rectangle
annotate-tool-ellipse-tip = Draw an ellipse
annotate-tool-line-tip = Draw a line
annotate-tool-arrow-tip = Draw an arrow
annotate-tool-ink-tip = Draw freehand
annotate-tool-stamp-tip = Apply a stamp
annotate-tool-measure-tip = Measure distances and areas
annotate-tool-redact-tip = Mark what is to be redacted
tool-group-markup = More markup tools
tool-group-text = More text boxes
tool-group-shapes = More shapes
tool-group-insert = More insertions
tool-group-rotate = More rotations
toolbar-stamp-list = Stamp list
tool-rotate = Rotate right
tool-rotate-tip = Turn the chosen pages a quarter turn
tool-delete = Delete
tool-delete-tip = Delete the chosen pages
tool-duplicate = Duplicate
tool-duplicate-tip = Duplicate the chosen pages
tool-insert = Insert
tool-insert-tip = Insert a page, a PDF or an image
tool-insert-blank = Blank page
tool-insert-blank-tip = Insert a blank page
tool-insert-pdf-entry = Insert a PDF…
tool-insert-pdf-tip = Insert the pages of another PDF
tool-extract = Extract
tool-extract-entry = Extract…
tool-extract-tip = Save the chosen pages in a new file
tool-crop = Crop
tool-crop-entry = Crop…
tool-crop-tip = Crop the targeted pages
tool-page-labels-entry = Custom page numbering…
tool-page-labels-tip = Give the pages numbers of their own
tool-fill-tip = Fill in the form's fields
tool-redact-search-tip = Find a text and mark it for redaction
tool-protect-tip = Protect the document with a password
tool-sanitize-tip = Remove hidden data before sharing
error-details-copy-only = The details are in French: copy them to add them to a report.
status-recovery-failed = No recovery copy ·
status-recovery-failed-tip = The recovery copy of this document could not be written ({ $reason }): save it so nothing is lost.
form-signed-kept = { $name } is signed: your changes are added after the signature, which stays valid.
form-signed-broken = { $name } is signed: saving these changes into the file will make its signature invalid.
form-signed-already-broken = The signature of { $name } will no longer be valid if you save into the file.
signed-continue-copy = Save a copy
