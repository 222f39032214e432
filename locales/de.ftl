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
