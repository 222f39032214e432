# Sprache: Deutsch, übersetzt aus en.ftl.
# Jede Kennung existiert in jeder Sprache, mit denselben Variablen wie in fr.ftl.
# Stil: förmliche Anrede; Infinitiv für Befehle; „…“ als Anführungszeichen.

## Hauptfenster
window-no-document = Kein Dokument: Starten Sie « quorvane DATEI.pdf ».
window-documents-open = { $count ->
    [0] Kein Dokument geöffnet
    [one] { $count } Dokument geöffnet
   *[other] { $count } Dokumente geöffnet
}
window-document-pages = { $name }: { $pages ->
    [one] { $pages } Seite
   *[other] { $pages } Seiten
}

## Dokumente öffnen
open-file-missing = Datei nicht gefunden: { $file }
open-file-folder = « { $file } » ist ein Ordner, keine PDF-Datei.
open-file-special = « { $file } » ist keine gewöhnliche Datei (Pipe, Socket oder Gerät).
open-file-unreadable = « { $file } » kann nicht gelesen werden: { $reason }
open-file-too-large = « { $file } » ist zu groß zum Öffnen.
open-not-pdf = « { $file } » ist kein lesbares PDF.
open-password = « { $file } » ist durch ein Kennwort geschützt.
open-no-page = « { $file } » hat keine Seite.
open-engine-failure = « { $file } » kann nicht angezeigt werden: { $reason }
open-engine-missing = Die PDF-Darstellungsbibliothek wurde nicht gefunden (versuchte Orte: { $places }).

## Befehlszeile
cli-unknown-option = Unbekannte Option: { $option }
cli-usage = Aufruf: quorvane [DATEI.pdf ...]

## Grafik
gpu-backend-auto = Automatisch
gpu-backend-software = Software (ohne Grafikkarte)

## Berichte und Sitzungsprotokoll
report-journal-title = Protokoll von { $app }
report-crash-title = Absturzbericht von { $app }
report-stop-title = Bericht über das unerwartete Ende von { $app }
report-stop-body = Die vorige Sitzung endete ohne normales Schließen (Absturz der PDF-Engine, erzwungenes Beenden oder Stromausfall).
report-application = Anwendung: { $name }
report-system = System: { $system }
report-session = Sitzung: { $session }, begonnen am { $date }
report-moment = Zeitpunkt: { $seconds } s nach dem Start
report-thread = Thread: { $value }
report-panic = Fehler: { $value }
report-location = Stelle: { $value }
report-trace = Aufrufstapel:
report-actions = Letzte Aktionen (ohne Inhalt der Dokumente):
report-no-action = (keine Aktion aufgezeichnet)
report-session-log = Sitzungsprotokoll:
report-next-launch = Nächster Start: { $date }
report-action-open = öffnen
report-action-new = neues Dokument
report-action-close-tab = Tab schließen
report-action-quit = beenden
report-action-opened = Dokument geöffnet
report-action-open-failed = Öffnen fehlgeschlagen
report-action-saved = Dokument gespeichert
report-action-save-failed = Speichern fehlgeschlagen
report-action-save-suspended = Speichern ausgesetzt: Datei auf dem Datenträger geändert
report-action-graphics-restart = Neustart der Grafik-Engine
report-action-update-check = Suche nach Updates
report-action-update-download = Herunterladen des Updates
report-action-update-on-close = Update beim Schließen
report-action-rollback-on-close = Rückkehr zur vorigen Version beim Schließen
report-action-office-conversion = Office-Konvertierung
report-action-command = Befehl { $name }
report-action-mode = Modus { $name }
report-action-tool-searched = gesuchtes Werkzeug { $name }
notice-previous-report = Die vorige Sitzung endete nicht normal; ihr Bericht liegt in „{ $file }“.
notice-copy-report = Bericht kopieren
notice-dismiss = Ausblenden
recovery-reason-interrupted = interner Fehler der Anwendung
recovery-found = Eine Wiederherstellungskopie von „{ $name }“ wurde gefunden.
recovery-found-many = { $count } Wiederherstellungskopien wurden gefunden.
recovery-restore = Wiederherstellen
recovery-untitled = unbenanntes Dokument
startup-failure-title = Quorvane konnte sein Fenster nicht öffnen
startup-failure-text = Keine Grafik-Engine dieses Computers konnte das Fenster von Quorvane anzeigen. Aktualisieren Sie den Grafikkartentreiber und starten Sie Quorvane erneut.
gpu-failure-tried = Versuchte Engines: { $backends }
window-opening = „{ $file }“ wird geöffnet …

## Werkzeugsuche: Namen, Beschreibungen und Synonyme
menu-reduce = Größe verringern
menu-tools = Werkzeuge
gallery-reduce-detail = Die Datei zum Versenden verkleinern
menu-convert-document = Dokument konvertieren…
menu-file = Datei
gallery-convert = Konvertieren
gallery-convert-detail = Nach Word, Excel, Bilder oder Text
menu-combine = Dateien zusammenführen…
gallery-combine-detail = Mehrere Dateien zu einer PDF vereinen
menu-protect = Mit Passwort schützen…
gallery-protect-detail = Verschlüsseln und Rechte einschränken
menu-ocr = Text erkennen (OCR)…
gallery-ocr-detail = Gescannten Text durchsuchbar machen
menu-form-design = Formular gestalten
gallery-prepare-form = Formular vorbereiten
gallery-prepare-form-detail = Felder anlegen und bearbeiten
menu-compare = Dokumente vergleichen…
gallery-compare = Vergleichen
gallery-compare-detail = Unterschiede zweier Fassungen sehen
menu-decorate = Kopfzeilen, Wasserzeichen und Nummern…
gallery-decorate-detail = Kopf- und Fußzeilen, Wasserzeichen
annotate-tool-redact = Schwärzen
gallery-redact-detail = Informationen endgültig entfernen
menu-sanitize = Dokument bereinigen…
gallery-sanitize-detail = Versteckte Daten entfernen
sign-certified = Mit Zertifikat signieren
gallery-sign-certified-detail = Elektronische Signatur mit Zertifikat
menu-accessibility = Barrierefreiheit prüfen…
gallery-accessibility-detail = Prüfen, ob alle es lesen können
sidebar-layers = Ebenen
menu-view = Ansicht
sidebar-tags = Tags
catalog-bates = Bates-Nummerierung
catalog-bates-path = Werkzeuge › Nummerierung
menu-page-labels = Seitenbeschriftungen…
menu-flatten-annotations = Anmerkungen reduzieren
tool-form-flatten = Formular reduzieren
menu-form-regenerate = Feldansichten neu erzeugen
catalog-admin-settings = Verwaltungseinstellungen
prefs-title = Einstellungen
annotate-tool-highlight = Hervorheben
annotate-tool-underline = Unterstreichen
annotate-tool-strike-out = Durchstreichen
annotate-tool-note = Notiz
annotate-tool-free-text = Textfeld
annotate-tool-callout = Legende
annotate-tool-ink = Freihandzeichnung
annotate-tool-rectangle = Rechteck
annotate-tool-ellipse = Ellipse
annotate-tool-arrow = Pfeil
annotate-tool-line = Linie
annotate-tool-stamp = Stempel
annotate-tool-measure = Messen
menu-redact-search = Suchen und schwärzen…
menu-redact-apply = Schwärzungen anwenden
menu-edit = Bearbeiten
tool-edit-text = Text bearbeiten
tool-add-text = Text hinzufügen
menu-insert-image = Bild einfügen…
menu-find-replace = Suchen und ersetzen…
menu-links = Verknüpfungen…
menu-form-recognize = Felder erkennen
tool-fill = Ausfüllen
menu-sign = Unterschreiben…
menu-highlight-fields = Felder hervorheben
menu-field-names = Feldnamen anzeigen
menu-form-export = Formulardaten exportieren…
menu-form-import = Formulardaten importieren…
tool-form-clear = Felder leeren
tool-reset-form = Formular zurücksetzen
menu-form = Formular
menu-form-merge = Daten in das Formular übernehmen…
menu-rotate-right = Nach rechts drehen
menu-rotate-left = Nach links drehen
menu-delete = Seiten löschen
menu-duplicate = Seiten duplizieren
menu-insert-blank = Leere Seite einfügen
menu-insert-pdf = Seiten aus einer PDF einfügen…
menu-crop = Seiten zuschneiden…
menu-extract = Seiten extrahieren…
tool-copy = Kopieren
menu-rotate-view-right = Ansicht drehen
menu-fit-width = An Breite anpassen
menu-fit-page = Ganze Seite
menu-fullscreen = Vollbild
menu-reading-mode = Lesemodus
prefs-dark-pages-name = Dunkle Seiten
prefs-appearance-path = Einstellungen › Darstellung
menu-print = Drucken…
menu-properties = Dokumenteigenschaften…
menu-export-images = Als Bilder exportieren…
menu-add-bookmark = Lesezeichen hinzufügen
menu-convert-files = Dateien in PDF umwandeln…
finder-all-tools = Alle Werkzeuge
catalog-all-tools-path = Werkzeugsuche
catalog-reduce-desc = Bilder komprimieren und die Datei verkleinern
catalog-reduce-syn = komprimieren, verkleinern, optimieren
catalog-convert-document-desc = Die PDF in einem anderen Format speichern
catalog-convert-document-syn = exportieren, word, excel, docx, text
catalog-combine-desc = Mehrere Dokumente zu einem zusammenfügen
catalog-combine-syn = zusammenfügen, verbinden, vereinen
catalog-protect-desc = Ein Passwort verlangen und Drucken oder Kopieren einschränken
catalog-protect-syn = verschlüsseln, passwort, sichern
catalog-ocr-desc = Gescannten Seiten durchsuchbaren Text hinzufügen
catalog-ocr-syn = texterkennung, scan, gescannt
catalog-prepare-form-desc = Ausfüllbare Felder auf die Seiten setzen
catalog-prepare-form-syn = felder, formular erstellen
catalog-compare-desc = Zeigen, was sich zwischen zwei Dokumenten geändert hat
catalog-compare-syn = unterschiede, fassungen, vergleich
catalog-decorate-desc = Kopf- und Fußzeilen, Nummern und Wasserzeichen hinzufügen
catalog-decorate-syn = kopfzeile, fußzeile, wasserzeichen, seitenzahlen
catalog-redact-desc = Text oder einen Bereich endgültig verdecken
catalog-redact-syn = schwärzen, verdecken, zensieren
catalog-sanitize-desc = Metadaten, Skripte und versteckte Inhalte entfernen
catalog-sanitize-syn = bereinigen, metadaten, datenschutz
catalog-sign-certified-desc = Digital mit Ihrem Zertifikat signieren
catalog-sign-certified-syn = digitale signatur, zertifikat, pades
catalog-accessibility-desc = Prüfen, ob das Dokument mit Hilfsmitteln lesbar ist
catalog-accessibility-syn = screenreader, pdf/ua, barrierefrei
catalog-layers-desc = Ebenen des Dokuments ein- oder ausblenden
catalog-layers-syn = ebenen, optionaler inhalt, ocg
catalog-tags-desc = Die getaggte Struktur des Dokuments durchsuchen
catalog-tags-syn = struktur, tags
catalog-bates-desc = Seiten mehrerer Dokumente fortlaufend nummerieren
catalog-bates-syn = bates, juristische nummerierung
catalog-page-labels-desc = Die angezeigte Seitennummerierung festlegen
catalog-page-labels-syn = nummerierung, römische zahlen
catalog-flatten-annotations-desc = Anmerkungen fest in die Seiten einfügen
catalog-flatten-annotations-syn = reduzieren, einbrennen
catalog-form-flatten-desc = Felder in festen Inhalt umwandeln
catalog-form-flatten-syn = reduzieren, felder fixieren
catalog-form-regenerate-desc = Das Aussehen aller Felder neu zeichnen
catalog-form-regenerate-syn = ansichten, neu zeichnen
catalog-admin-settings-desc = Vom Administrator festgelegte Einstellungen
catalog-admin-settings-syn = administrator, richtlinie, sperre
catalog-highlight-desc = Text farbig hervorheben
catalog-highlight-syn = textmarker, markieren
catalog-underline-desc = Text unterstreichen
catalog-underline-syn = unterstrichen
catalog-strike-out-desc = Text durchstreichen
catalog-strike-out-syn = durchgestrichen
catalog-note-desc = Eine Notiz auf die Seite setzen
catalog-note-syn = kommentar, haftnotiz
catalog-free-text-desc = Text direkt auf die Seite schreiben
catalog-free-text-syn = freitext, schreibmaschine
catalog-callout-desc = Eine Stelle mit verbundener Sprechblase kommentieren
catalog-callout-syn = sprechblase
catalog-ink-desc = Freihand zeichnen
catalog-ink-syn = stift, zeichnen
catalog-rectangle-desc = Ein Rechteck zeichnen
catalog-rectangle-syn = quadrat, kasten
catalog-ellipse-desc = Eine Ellipse oder einen Kreis zeichnen
catalog-ellipse-syn = kreis, oval
catalog-arrow-desc = Einen Pfeil zeichnen
catalog-arrow-syn = zeiger
catalog-line-desc = Eine gerade Linie zeichnen
catalog-line-syn = strich, gerade
catalog-stamp-desc = Einen Stempel wie Genehmigt oder Vertraulich setzen
catalog-stamp-syn = genehmigt, vertraulich, entwurf
catalog-measure-desc = Abstände und Flächen messen
catalog-measure-syn = abstand, fläche, umfang, lineal
catalog-redact-search-desc = Zu schwärzende Wörter im ganzen Dokument finden
catalog-redact-search-syn = suchen, schwärzen, muster
catalog-redact-apply-desc = Markierte Bereiche endgültig entfernen
catalog-redact-apply-syn = anwenden, endgültig schwärzen
catalog-edit-text-desc = Vorhandenen Text der Seiten korrigieren
catalog-edit-text-syn = korrigieren, text ändern
catalog-add-text-desc = Einen neuen Textblock hinzufügen
catalog-add-text-syn = schreiben, neuer text
catalog-insert-image-desc = Ein Bild auf die Seite setzen
catalog-insert-image-syn = foto, logo, abbildung
catalog-find-replace-desc = Ein Wort im ganzen Dokument ersetzen
catalog-find-replace-syn = ersetzen
catalog-links-desc = Verknüpfungen der Seiten anlegen und bearbeiten
catalog-links-syn = hyperlink, url
catalog-recognize-fields-desc = Ausfüllbereiche erkennen und zu Feldern machen
catalog-recognize-fields-syn = erkennen, automatisch, felder
catalog-fill-desc = Antworten in die Felder eintragen
catalog-fill-syn = ausfüllen, eingeben
catalog-sign-desc = Ihre handschriftliche Unterschrift setzen
catalog-sign-syn = unterschrift, paraphe
catalog-highlight-fields-desc = Auszufüllende Felder hervorheben
catalog-highlight-fields-syn = felder, hervorheben
catalog-field-names-desc = Den technischen Namen jedes Feldes zeigen
catalog-field-names-syn = namen, feldkennungen
catalog-form-export-desc = Eingegebene Werte in eine Datei speichern
catalog-form-export-syn = fdf, xfdf, csv, exportieren
catalog-form-import-desc = Felder aus einer Datendatei ausfüllen
catalog-form-import-syn = fdf, xfdf, csv, importieren
catalog-form-clear-desc = Die Werte aller Felder löschen
catalog-form-clear-syn = löschen, leeren
catalog-reset-form-desc = Standardwerte der Felder wiederherstellen
catalog-reset-form-syn = zurücksetzen, standard
catalog-form-merge-desc = Ein ausgefülltes Dokument je Datenzeile erzeugen
catalog-form-merge-syn = serienbrief, stapel
catalog-rotate-desc = Seiten um eine Vierteldrehung nach rechts drehen
catalog-rotate-syn = drehen, rechts
catalog-rotate-left-desc = Seiten um eine Vierteldrehung nach links drehen
catalog-rotate-left-syn = drehen, links
catalog-delete-desc = Die gewählten Seiten entfernen
catalog-delete-syn = löschen, entfernen
catalog-duplicate-desc = Die gewählten Seiten dahinter kopieren
catalog-duplicate-syn = kopieren, duplizieren
catalog-insert-blank-desc = Eine leere Seite hinzufügen
catalog-insert-blank-syn = leere seite
catalog-insert-pdf-desc = Seiten eines anderen Dokuments hinzufügen
catalog-insert-pdf-syn = einfügen, seiten hinzufügen
catalog-crop-desc = Die Ränder der Seiten abschneiden
catalog-crop-syn = zuschneiden, ränder
catalog-extract-desc = Seiten in eine neue Datei speichern
catalog-extract-syn = extrahieren, teilen
catalog-copy-desc = Die Auswahl in die Zwischenablage kopieren
catalog-copy-syn = kopieren, zwischenablage
catalog-rotate-view-desc = Die Ansicht drehen, ohne die Datei zu ändern
catalog-rotate-view-syn = ansicht drehen, ausrichtung
catalog-fit-width-desc = Auf Fensterbreite zoomen
catalog-fit-width-syn = breite, zoom
catalog-fit-page-desc = Die ganze Seite im Fenster sehen
catalog-fit-page-syn = ganze seite, zoom
catalog-fullscreen-desc = Den ganzen Bildschirm nutzen
catalog-fullscreen-syn = vollbild, präsentation
catalog-reading-mode-desc = Ohne Leisten und Bereiche lesen
catalog-reading-mode-syn = lesen, fokus
catalog-night-mode-desc = Seiten in dunklen Tönen anzeigen
catalog-night-mode-syn = nacht, dunkel
catalog-print-desc = Das Dokument an einen Drucker senden
catalog-print-syn = drucken, drucker
catalog-properties-desc = Titel, Autor und weitere Dateiangaben
catalog-properties-syn = metadaten, autor, titel
catalog-export-images-desc = Seiten als Bilder speichern
catalog-export-images-syn = png, jpeg, bilder
catalog-add-bookmark-desc = Die angezeigte Seite als Lesezeichen markieren
catalog-add-bookmark-syn = lesezeichen, gliederung
catalog-convert-files-desc = Bilder und Dokumente in PDF umwandeln
catalog-convert-files-syn = pdf erstellen, bilder zu pdf
catalog-all-tools-desc = Die Liste aller Werkzeuge sehen
catalog-all-tools-syn = werkzeuge, liste, alles

## Aktualisierungen: Fehlerursachen
cause-update-offline = Der Aktualisierungsserver ist nicht erreichbar. Prüfen Sie Ihre Verbindung.
cause-update-not-published = An dieser Adresse ist keine Aktualisierung veröffentlicht.
cause-update-denied = Der Aktualisierungsserver verweigert den Zugriff.
cause-update-server = Der Aktualisierungsserver hat unerwartet geantwortet.
cause-update-damaged = Das Aktualisierungspaket kam beschädigt oder unvollständig an.
cause-update-cancelled = Der Download wurde abgebrochen.
cause-update-disk = Die Aktualisierung konnte nicht auf dem Datenträger gespeichert werden.
cause-update-manifest-signature = Die Aktualisierungsankündigung ist nicht vom Herausgeber signiert und wurde ignoriert.
cause-update-signature = Das empfangene Paket entspricht nicht der signierten Aktualisierung und wurde abgelehnt.

## Aktualisierungen: Hinweise
update-check-title = Suche nach Aktualisierungen nicht möglich
update-failed-title = Aktualisierung fehlgeschlagen
update-retry = Erneut versuchen
update-up-to-date = Quorvane { $version } ist aktuell.
update-available = Quorvane Version { $version } ist verfügbar.
update-install = Installieren
update-notes = Neuerungen
update-download-page = Download-Seite
update-ready = Version { $version } ist bereit: Neu starten, um sie zu installieren.
update-restart = Neu starten

## Laufende Änderungen verwerfen
operation-abandon-continue = Fortfahren
operation-abandon-discard = Verwerfen

## Page view
page-render-failed = Diese Seite kann nicht angezeigt werden

## Dokument-Tabs und Tastennamen
tabs-new = Neuer Tab
tabs-compare = Tabs vergleichen
tabs-list = Liste der Tabs
tabs-close-named = { $name } schließen
toolbar-name-modified = { $name } (geändert)
tabs-modified-entry = { $title } •
menu-context = Kontextmenü
tabs-close = Tab schließen
tabs-close-others = Andere Tabs schließen
tabs-close-right = Tabs rechts schließen
tabs-show-in-folder = Im Ordner anzeigen
tabs-copy-path = Pfad kopieren
tabs-path-copied = Pfad von „{ $name }“ kopiert
prefs-scale-percent = { $percent } %
key-shift = Umschalt
key-enter = Eingabe
key-minus = Minus
key-space = Leertaste
key-comma = Komma
key-slash = Schrägstrich
key-equals = Gleich
key-delete = Entf
key-escape = Esc
key-page-up = Bild auf
key-page-down = Bild ab
key-period = Punkt
key-backspace = Rücktaste
key-arrow-up = Pfeil oben
key-arrow-down = Pfeil unten
key-arrow-left = Pfeil links
key-arrow-right = Pfeil rechts
key-home = Pos1
key-end = Ende

## Tabs
untitled = Ohne Titel
engine-missing-developer = Die PDF-Engine (libpdfium.so) wurde nicht gefunden: Legen Sie sie neben das Programm oder geben Sie ihren Ort in PDFIUM_DYNAMIC_LIB_PATH an.

## Tasten und Ausrichtung von Objekten
objects-align-left = Links ausrichten
objects-align-center = Horizontal zentrieren
objects-align-right = Rechts ausrichten
objects-align-top = Oben ausrichten
objects-align-middle = Vertikal zentrieren
objects-align-bottom = Unten ausrichten

## Seitenänderungen
action-rotation = Seiten drehen
action-move = Seiten verschieben
action-insert-blank = Leere Seite einfügen
error-rotation = Drehen nicht möglich
error-move = Verschieben nicht möglich
error-insert = Einfügen nicht möglich
error-undo = Rückgängig nicht möglich
error-redo = Wiederholen nicht möglich
error-details = Details
reason-restricted-assemble = Das Dokument verbietet, seine Seiten zu ändern oder zusammenzustellen.
action-crop = Seiten zuschneiden
action-reset-crop = Zuschnitt entfernen
action-insert-pages = Seiten einfügen
error-crop = Zuschneiden nicht möglich
error-reset-crop = Zuschnitt kann nicht entfernt werden
crop-unchanged = Die Seiten haben diesen Zuschnitt bereits: nichts wurde geändert.
toast-cropped = { $count } Seiten zugeschnitten
toast-crop-reset = Zuschnitt von { $count } Seiten entfernt
toast-undo = Rückgängig
reason-restricted-modify = Das Dokument verbietet, seinen Inhalt zu ändern.
recovery-failed = Die Wiederherstellungskopie konnte nicht geschrieben werden ({ $reason }): Bei einem abrupten Ende gingen ungespeicherte Änderungen verloren. Speichern Sie das Dokument.

## Speichern, schließen und beenden
unsaved-title = Nicht gespeicherte Änderungen
unsaved-text = „{ $name }“ enthält Änderungen, die nicht gespeichert sind. Möchten Sie sie speichern?
unsaved-save = Speichern
unsaved-discard = Nicht speichern
common-cancel = Abbrechen
common-ok = OK
password-title = Geschütztes Dokument
password-text = „{ $name }“ ist durch ein Passwort geschützt.
password-open = Öffnen
password-refused = Falsches Passwort.
error-save = Speichern nicht möglich
error-save-as = „{ $name }“ konnte nicht gespeichert werden
save-retry = Erneut versuchen
menu-save-as = Speichern unter…
toast-saved = „{ $name }“ gespeichert
toast-copy-saved = Kopie gespeichert: „{ $name }“
error-new-document = Kein neues Dokument
cause-new-document-unavailable = Ein leeres Dokument kann noch nicht erstellt werden.
error-annotate = Anmerkung nicht geändert
cause-annotate-not-applied = Die Änderung wurde nicht auf das Dokument angewendet.

find-bar-hint = Im Dokument suchen
find-bar-count = { $count ->
    [0] Keine Treffer
    [one] 1 Treffer
   *[other] { $count } Treffer
}
find-bar-position = { $current } von { $count }
toast-text-copied = { $count ->
    [one] 1 Zeichen kopiert
   *[other] { $count } Zeichen kopiert
}
copy-nothing-selected = Nichts zum Kopieren ausgewählt.
toast-text-copy-stopped = Kopieren abgebrochen.
toast-image-copied = Bild kopiert
toast-image-copy-failed = Das Bild konnte nicht kopiert werden
reason-restricted-copy = Das Dokument erlaubt nicht, seinen Text zu kopieren.
# Toasts and the tab strip
toast-dismiss = Benachrichtigung schließen
toast-info = Information
toast-success = Erfolg
toast-warning = Warnung
error-icon = Fehler
error-show-folder = Der Ordner „{ $folder }“ kann nicht angezeigt werden
cause-show-folder = Der Ordner wurde möglicherweise verschoben oder gelöscht.
tabs-welcome = Willkommen
panel-close = Bereich schließen
panel-fill-sign = Ausfüllen und unterschreiben
inspector-name-properties = Eigenschaften
inspector-empty = Noch nichts zu prüfen.
toolbar-show-inspector = Bereich { $panel } einblenden
toolbar-hide-inspector = Bereich { $panel } ausblenden
# Dropped and handed-over files; replies of the file panels
drop-skipped-unsupported = Übergangene Dateien (nicht unterstützter Typ): { $names }
drop-skipped-name = „{ $name }“
drop-skipped = Nicht eingefügte Dateien: { $names }.
dropped-title = Abgelegte Dateien
dropped-text = { $count ->
    [one] Was soll mit dieser Datei geschehen?
   *[other] Was soll mit diesen { $count } Dateien geschehen?
}
dropped-text-convert = Diese Dateien sind keine PDFs: Sie können in PDF umgewandelt werden.
dropped-combine = Zu einem PDF zusammenfügen
dropped-tabs = In Tabs öffnen
dropped-insert = In das Dokument einfügen
dropped-convert = In PDF umwandeln
merge-scripts-unfollowed = Felder wurden umbenannt: Die Skripte von { $names } können den alten Namen verwenden.
action-insert-pdf = PDF einfügen
error-open = „{ $name }“ konnte nicht geöffnet werden
error-read-details = Das Dokument konnte nicht gelesen werden
cause-unexpected = Ein unerwarteter Fehler ist aufgetreten.
attachments-saved = Anhang gespeichert: „{ $name }“
error-extract-attachment = Der Anhang konnte nicht extrahiert werden
error-open-attachment = Der Anhang konnte nicht geöffnet werden
cause-no-application = Für diesen Dateityp ist keine Anwendung installiert.
certified-done = Dokument zertifiziert: „{ $name }“
certified-done-timestamped = Dokument zertifiziert, mit Zeitstempel: „{ $name }“
certified-done-long-term = Dokument zertifiziert, mit Langzeit-Validierungsdaten: „{ $name }“
certified-revocation-unknown-toast = „{ $name }“ ist zertifiziert, aber der Sperrstatus eines Zertifikats ist unbekannt.
certified-revocation-unreachable-toast = „{ $name }“ ist zertifiziert, aber der Sperrserver eines Zertifikats war nicht erreichbar.
toast-show-folder = Ordner anzeigen
error-sign-certified = „{ $name }“ konnte nicht zertifiziert werden
catalog-about-name = Über Quorvane
catalog-language-fr = Oberfläche auf Französisch
catalog-language-en = Oberfläche auf Englisch
catalog-language-de = Oberfläche auf Deutsch
catalog-language-es = Oberfläche auf Spanisch
catalog-language-it = Oberfläche auf Italienisch
catalog-menu-desc = Menübefehl
catalog-scale-100 = Oberflächengröße 100 %
catalog-scale-125 = Oberflächengröße 125 %
catalog-scale-150 = Oberflächengröße 150 %
catalog-scale-175 = Oberflächengröße 175 %
catalog-scale-200 = Oberflächengröße 200 %
catalog-theme-light-syn = helles Design, Tagmodus, hell
catalog-theme-dark-syn = dunkles Design, Nachtmodus, dunkel
language-system = Systemsprache
menu-about = Über { $app }
menu-quit-app = { $app } beenden
menu-actual-size = Originalgröße
menu-back = Zurück
menu-forward = Vorwärts
menu-clear-recent = Zuletzt verwendete Dateien leeren
menu-copy = Kopieren
menu-cut = Ausschneiden
menu-paste = Einfügen
menu-deselect = Auswahl aufheben
menu-find = Suchen…
menu-find-next = Weitersuchen
menu-find-previous = Rückwärts suchen
menu-find-tool = Werkzeug suchen…
menu-first-page = Erste Seite
menu-last-page = Letzte Seite
menu-previous-page = Vorherige Seite
menu-next-page = Nächste Seite
menu-go-to = Gehe zu
menu-go-to-page = Gehe zu Seite…
menu-form-clear = Felder leeren
menu-form-flatten = Formular reduzieren
menu-reset-form = Formular zurücksetzen
menu-previous-field = Vorheriges Feld
menu-next-field = Nächstes Feld
menu-guide = Geführte Tour
menu-help = Hilfe
menu-help-page = Hilfe
menu-language = Sprache
menu-mode = Aufgabe
menu-move-up = Nach vorne verschieben
menu-move-down = Nach hinten verschieben
menu-new = Neu
menu-open = Öffnen…
menu-recent = Zuletzt verwendet
menu-next-tab = Nächster Tab
menu-previous-tab = Vorheriger Tab
menu-notifications = Benachrichtigungen
menu-objects = Objekte
menu-pages = Seiten
menu-panels = Seitenleisten
menu-preferences = Einstellungen…
menu-quit = Beenden
menu-redo = Wiederholen
menu-undo = Rückgängig
menu-report-problem = Problem melden…
menu-report-problem-tip = Öffnet die Hilfeseite im Browser
menu-reset-view-rotation = Ansichtsdrehung zurücksetzen
menu-rotate-view-left = Ansicht nach links drehen
menu-save = Speichern
menu-save-copy = Kopie speichern…
menu-select-all = Alles auswählen
menu-select-page-text = Text der Seite auswählen
menu-shortcuts = Tastenkürzel
menu-theme = Design
menu-ui-scale = Oberflächengröße
menu-ui-scale-up = Oberfläche vergrößern
menu-ui-scale-down = Oberfläche verkleinern
menu-website = Quorvane-Website
menu-whats-new = Neuigkeiten
menu-window = Fenster
menu-write-text = Text schreiben
menu-zoom-in = Vergrößern
menu-zoom-out = Verkleinern
menu-not-ready = Nicht verfügbar: noch nicht in dieser Version
mode-read = Lesen
mode-edit = Bearbeiten
mode-annotate = Kommentieren
mode-organize = Seiten
mode-form = Ausfüllen und unterschreiben
mode-protect = Schützen
objects-back = In den Hintergrund
objects-front = In den Vordergrund
objects-distribute-horizontal = Horizontal verteilen
objects-distribute-vertical = Vertikal verteilen
objects-merge = Texte zusammenführen
objects-split = Text teilen
objects-same-height = Gleiche Höhe
objects-same-width = Gleiche Breite
objects-same-size = Gleiche Größe
reason-quorvane = Nicht verfügbar: beantworten Sie zuerst die offene Frage
reason-engine = Nicht verfügbar: die PDF-Engine ist nicht gestartet
reason-no-document = Nicht verfügbar: kein Dokument geöffnet — öffnen Sie ein PDF
reason-saving = Nicht verfügbar: Speichern läuft
reason-not-modified = Nicht verfügbar: keine Änderungen zu speichern
reason-nothing-to-undo = Nicht verfügbar: nichts rückgängig zu machen
reason-nothing-to-redo = Nicht verfügbar: nichts zu wiederholen
reason-one-tab = Nicht verfügbar: nur ein Tab geöffnet
reason-gone = Nicht verfügbar: dieses Element gibt es nicht mehr
sidebar-thumbnails = Miniaturen
sidebar-bookmarks = Lesezeichen
sidebar-comments = Kommentare
sidebar-attachments = Anhänge
sidebar-results = Suchergebnisse
sidebar-signatures = Signaturen
theme-system = Systemdesign
theme-light = Hell
theme-dark = Dunkel
view-continuous = Fortlaufend
view-single = Einzelseite
view-two = Zwei Seiten
gpu-relaunched = Quorvane wurde nach einem Fehler der Grafik-Engine neu gestartet.
gpu-relaunched-documents = Quorvane wurde nach einem Fehler der Grafik-Engine neu gestartet; Ihre Dokumente wurden wieder geöffnet.
gpu-fell-back = Darstellung mit { $used }: { $count ->
    [one] diese Grafik-Engine hat nicht funktioniert
   *[other] diese Grafik-Engines haben nicht funktioniert
} ({ $failed }).
gpu-backend-default = Standardwahl
whats-new-title = Neu in Quorvane { $version }
whats-new-since = Seit Version { $version }
whats-new-empty = Für diese Version sind keine Neuerungen vermerkt.
whats-new-unreleased = Nächste Version (in Vorbereitung)
whats-new-version = Version { $version }
whats-new-version-date = Version { $version } · { $date }
whats-new-close = Schließen

# Drop target of the document area
drop-to-open = Datei ablegen, um sie zu öffnen
drop-to-choose = Dateien ablegen: Sie wählen danach, was damit geschieht
drop-to-choose-insert = Dateien ablegen: öffnen, zusammenführen oder in dieses Dokument einfügen

# A document without pages
organize-empty-title = Dieses Dokument hat keine Seiten
organize-empty-text = Fügen Sie eine leere Seite hinzu oder fügen Sie ein PDF ein, um fortzufahren.
organize-insert-blank = Leere Seite
length-unknown-unit = Unbekannte Einheit in „{ $text }“.
finder-placeholder = Werkzeug, Befehl oder Einstellung suchen…
finder-none = Keine Ergebnisse.
finder-blank = Geben Sie ein paar Wörter ein, um ein Werkzeug zu finden.
finder-close = Schließen
close-several-title = Mehrere geänderte Dokumente schließen
close-several-text = { $count ->
    [one] Eines der zu schließenden Dokumente hat ungespeicherte Änderungen.
   *[other] { $count } Tabs sollen geschlossen werden, mehrere davon mit ungespeicherten Änderungen.
}
close-several-review = Einzeln durchgehen

file-dialog-save-as = Speichern unter
file-dialog-open = Dokument öffnen
save-replace-title = Datei ersetzen?
save-replace-text = „{ $name }“ ist in „{ $folder }“ bereits vorhanden. Ersetzen?
overwrite-replace = Ersetzen
redact-guard-title = Schwärzungen nicht angewendet
redact-guard-text = { $count ->
    [one] „{ $name }“ trägt 1 nicht angewendete Markierung: Der Text darunter bleibt lesbar und kopierbar.
   *[other] „{ $name }“ trägt { $count } nicht angewendete Markierungen: Der Text darunter bleibt lesbar und kopierbar.
}
redact-guard-keep-save = Ohne Anwenden speichern…
required-title = Pflichtfelder sind leer
required-text = { $count ->
    [one] Dieses Formular hat ein leeres Pflichtfeld:
   *[other] Dieses Formular hat { $count } leere Pflichtfelder:
}
required-save-anyway = Trotzdem speichern
drop-more = … und { $count } weitere
xfa-hybrid-title = Die XFA-Daten werden nicht aktualisiert
xfa-hybrid-text = Adobe Acrobat würde die alten Werte zeigen. Entfernen Sie die XFA-Daten, damit alle Programme Ihre Werte zeigen.
xfa-hybrid-keep = XFA-Daten behalten

# Status bar, page and zoom controls
status-page = Seite { $page } von { $count }
status-page-count = / { $count }
status-no-page = Keine Seiten
status-page-field-labels = Geben Sie eine Seitenzahl oder eine Seitenbezeichnung ein
status-page-out-of-range = { $count ->
    [one] Dieses Dokument hat nur eine Seite: Geben Sie 1 ein.
   *[other] Geben Sie eine Seitenzahl zwischen 1 und { $count } ein.
}
status-view-rotated = Ansicht gedreht
thumbnail-page-label = Seitenbezeichnung: { $label }
zoom-field = Zoom
zoom-presets = Zoomstufen
zoom-fit-width = An Breite anpassen
zoom-fit-page = Ganze Seite

# Links
link-dialog-text = Dieser Link führt zu { $url }
common-open = Öffnen
error-link-unsupported = Nicht unterstützter Link
cause-link-unsupported = Nur Weblinks (http, https) und E-Mail-Adressen (mailto) können geöffnet werden.

# Page context menu
context-search-for = Nach „{ $text }“ suchen
menu-extract-page = Seite extrahieren…
menu-delete-page = Seite löschen

# Edit mode task panels and page layer
task-panel-leave-tool = Werkzeug verlassen
edit-panel-objects = Text und Objekte
edit-panel-add-text = Text hinzufügen
edit-panel-links = Links
edit-panel-find-replace = Suchen und ersetzen
edit-panel-recognise-text = Text erkennen
edit-panel-show-details = Details anzeigen
edit-panel-leave-find-replace = Suchen und Ersetzen schließen
tool-bar-text-editing = Text wird bearbeitet
objects-hint = Klicken Sie auf einen Textblock oder ein Objekt, um es zu ändern
edit-panel-pan-hint = Halten Sie die Leertaste, um die Ansicht zu verschieben
replace-one-reason-read-only = Das Dokument kann jetzt nicht geändert werden
replace-one-reason-none = Kein Treffer gewählt
replace-current-locked = Nicht bearbeitbar
form-fields-title = Formularfelder
form-fields-hint = Wählen Sie einen Feldtyp oder klicken Sie auf ein Feld
form-fields-hint-drawing = Ziehen Sie das Feld auf der Seite auf
form-fields-hint-selection = Strg+Klick fügt ein Feld zur Auswahl hinzu
form-fields-name = Name
form-fields-type = Typ
form-fields-done = Fertig
edit-switch-text = Werkzeug Text bearbeiten
edit-switch-image = Bildwerkzeug, Bild gewählt
edit-taken-text = Textblock ausgewählt
edit-taken-image = Bild ausgewählt
redaction-kind-text = Text markieren
redaction-kind-area = Bereich markieren
redaction-mark-row = Seite { $page }
action-text-edit = Textänderung
error-text-edit = Der Text konnte nicht geändert werden
edit-block-apply = Anwenden

# Top bar and mode tool strip
toolbar-all-tools = Alle Werkzeuge
toolbar-all-tools-tip = Alle Werkzeuge, nach Verwendung geordnet
status-saving = Wird gespeichert…
status-modified = Geändert
status-unsaved = Noch nicht gespeichert
status-saved = Gespeichert
toolbar-save = Dokument speichern
toolbar-search = Suchen
search-hint = Im Dokument suchen
search-count = { $current } von { $count }
search-count-only = { $count ->
    [one] { $count } Treffer
   *[other] { $count } Treffer
}
search-no-result = Keine Treffer
search-searching = Suche läuft…
search-previous = Zurück
search-next = Weiter
search-close = Suche schließen
toolbar-nothing-to-undo = Nichts rückgängig zu machen
toolbar-nothing-to-redo = Nichts wiederherzustellen
menu-undo-action = { $action } rückgängig machen
menu-redo-action = { $action } wiederherstellen
toolbar-more = Mehr
task-bar-more = Mehr
mode-read-tip = Dokument lesen, durchsuchen und darin navigieren
mode-annotate-tip = Dokument markieren, annotieren und kommentieren
mode-form-tip = Formular ausfüllen, unterschreiben und exportieren
mode-edit-tip = Text, Bilder und Felder bearbeiten
mode-organize-tip = Seiten neu ordnen, extrahieren und löschen
mode-protect-tip = Schwärzen, schützen und bereinigen vor der Weitergabe
tool-hand = Hand
tool-hand-tip = Seite verschieben
tool-edit-text-tip = Text und Objekte auswählen und bearbeiten
tool-find-replace = Suchen und ersetzen
tool-find-replace-entry = Suchen und ersetzen…
tool-find-replace-tip = Einen Text im ganzen Dokument ersetzen
tool-prepare-form = Formularfelder
tool-prepare-form-tip = Formularfelder anlegen und bearbeiten
tool-add-text-tip = Neuen Text auf die Seite schreiben
tool-insert-image-entry = Bild einfügen…
tool-insert-image-tip = Ein Bild auf der Seite platzieren
tool-links = Links
tool-links-entry = Link…
tool-links-tip = Links der Seiten anlegen und bearbeiten
annotate-tool-select = Auswählen
annotate-tool-select-tip = Anmerkungen auswählen
annotate-tool-highlight-tip = Text hervorheben
annotate-tool-underline-tip = Text unterstreichen
annotate-tool-strike-out-tip = Text durchstreichen
annotate-tool-note-tip = Notiz hinzufügen
annotate-tool-free-text-tip = In ein Textfeld schreiben
annotate-tool-callout-tip = Eine Legende mit Zeiger hinzufügen
annotate-tool-rectangle-tip = Ein Rechteck zeichnen
annotate-tool-ellipse-tip = Eine Ellipse zeichnen
annotate-tool-line-tip = Eine Linie zeichnen
annotate-tool-arrow-tip = Einen Pfeil zeichnen
annotate-tool-ink-tip = Freihand zeichnen
annotate-tool-stamp-tip = Einen Stempel setzen
annotate-tool-measure-tip = Abstände und Flächen messen
annotate-tool-redact-tip = Markieren, was geschwärzt werden soll
tool-group-markup = Weitere Markierungswerkzeuge
tool-group-text = Weitere Textfelder
tool-group-shapes = Weitere Formen
tool-group-insert = Weitere Einfügungen
tool-group-rotate = Weitere Drehungen
toolbar-stamp-list = Stempelliste
tool-rotate = Nach rechts drehen
tool-rotate-tip = Die gewählten Seiten um eine Vierteldrehung drehen
tool-delete = Löschen
tool-delete-tip = Die gewählten Seiten löschen
tool-duplicate = Duplizieren
tool-duplicate-tip = Die gewählten Seiten duplizieren
tool-insert = Einfügen
tool-insert-tip = Eine Seite, ein PDF oder ein Bild einfügen
tool-insert-blank = Leere Seite
tool-insert-blank-tip = Eine leere Seite einfügen
tool-insert-pdf-entry = PDF einfügen…
tool-insert-pdf-tip = Die Seiten eines anderen PDF einfügen
tool-extract = Extrahieren
tool-extract-entry = Extrahieren…
tool-extract-tip = Die gewählten Seiten in einer neuen Datei speichern
tool-crop = Zuschneiden
tool-crop-entry = Zuschneiden…
tool-crop-tip = Die gewählten Seiten zuschneiden
tool-page-labels-entry = Eigene Seitennummerierung…
tool-page-labels-tip = Den Seiten eigene Nummern geben
tool-fill-tip = Die Formularfelder ausfüllen
tool-redact-search-tip = Einen Text suchen und zum Schwärzen markieren
tool-protect-tip = Das Dokument mit einem Passwort schützen
tool-sanitize-tip = Versteckte Daten vor der Weitergabe entfernen
error-details-copy-only = Die Details sind auf Französisch: Kopieren Sie sie, um sie einer Meldung beizufügen.
status-recovery-failed = Keine Wiederherstellungskopie ·
status-recovery-failed-tip = Die Wiederherstellungskopie dieses Dokuments konnte nicht geschrieben werden ({ $reason }): Speichern Sie es, damit nichts verloren geht.
form-signed-kept = { $name } ist signiert: Ihre Änderungen werden nach der Signatur angefügt, die gültig bleibt.
form-signed-broken = { $name } ist signiert: Wenn Sie diese Änderungen in die Datei speichern, wird ihre Signatur ungültig.
form-signed-already-broken = Die Signatur von { $name } ist nicht mehr gültig, wenn Sie in die Datei speichern.
signed-continue-copy = Kopie speichern
