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

## Rapporti e registro di sessione
report-journal-title = Registro di { $app }
report-crash-title = Rapporto di arresto anomalo di { $app }
report-stop-title = Rapporto di chiusura imprevista di { $app }
report-stop-body = La sessione precedente è terminata senza una chiusura normale (arresto anomalo del motore PDF, chiusura forzata o interruzione di corrente).
report-application = Applicazione: { $name }
report-system = Sistema: { $system }
report-session = Sessione: { $session }, iniziata il { $date }
report-moment = Momento: { $seconds } s dopo l'avvio
report-thread = Thread: { $value }
report-panic = Errore: { $value }
report-location = Posizione: { $value }
report-trace = Pila delle chiamate:
report-actions = Ultime azioni (senza il contenuto dei documenti):
report-no-action = (nessuna azione registrata)
report-session-log = Registro della sessione:
report-next-launch = Avvio successivo: { $date }
report-action-open = apri
report-action-new = nuovo documento
report-action-close-tab = chiudi la scheda
report-action-quit = esci
report-action-opened = documento aperto
report-action-open-failed = apertura impossibile
report-action-saved = documento salvato
report-action-save-failed = salvataggio impossibile
report-action-save-suspended = salvataggio sospeso: file modificato sul disco
report-action-graphics-restart = riavvio del motore grafico
report-action-update-check = ricerca di aggiornamenti
report-action-update-download = download dell'aggiornamento
report-action-update-on-close = aggiornamento alla chiusura
report-action-rollback-on-close = ritorno alla versione precedente alla chiusura
report-action-office-conversion = conversione da ufficio
report-action-command = comando { $name }
report-action-mode = modalità { $name }
report-action-tool-searched = strumento cercato { $name }
notice-previous-report = La sessione precedente non è terminata normalmente; il suo rapporto è in «{ $file }».
notice-copy-report = Copia il rapporto
notice-dismiss = Nascondi
recovery-reason-interrupted = errore interno dell'applicazione
recovery-found = È stata trovata una copia di recupero di «{ $name }».
recovery-found-many = Sono state trovate { $count } copie di recupero.
recovery-restore = Ripristina
recovery-untitled = documento senza titolo
startup-failure-title = Quorvane non è riuscito ad aprire la sua finestra
startup-failure-text = Nessun motore grafico di questo computer è riuscito a mostrare la finestra di Quorvane. Aggiorna il driver della scheda grafica, poi riavvia Quorvane.
gpu-failure-tried = Motori provati: { $backends }
window-opening = Apertura di «{ $file }»…
