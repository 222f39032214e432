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
