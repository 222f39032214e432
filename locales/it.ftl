# Lingua: italiano, tradotto da en.ftl.
# Ogni identificativo esiste in ogni lingua, con le stesse variabili di fr.ftl.
# Stile: forma di cortesia; imperativo breve per i comandi; « » senza spazi interni.

## Finestra principale
window-no-document = Nessun documento: avvii « quorvane FILE.pdf ».
window-documents-open = { $count ->
    [0] Nessun documento aperto
    [one] { $count } documento aperto
   *[other] { $count } documenti aperti
}
window-document-pages = { $name }: { $pages ->
    [one] { $pages } pagina
   *[other] { $pages } pagine
}

## Apertura dei documenti
open-file-missing = File non trovato: { $file }
open-file-folder = « { $file } » è una cartella, non un file PDF.
open-file-special = « { $file } » non è un file normale (pipe, socket o dispositivo).
open-file-unreadable = Impossibile leggere « { $file } »: { $reason }
open-file-too-large = « { $file } » è troppo grande per essere aperto.
open-not-pdf = « { $file } » non è un PDF leggibile.
open-password = « { $file } » è protetto da una password.
open-no-page = « { $file } » non ha pagine.
open-engine-failure = Impossibile mostrare « { $file } »: { $reason }
open-engine-missing = Il motore di resa PDF non è stato trovato (percorsi provati: { $places }).

## Riga di comando
cli-unknown-option = Opzione sconosciuta: { $option }
cli-usage = Uso: quorvane [FILE.pdf ...]

## Motore grafico
gpu-backend-auto = Automatico
gpu-backend-software = Software (senza scheda grafica)
