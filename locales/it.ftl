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

## Ricerca strumenti: nomi, descrizioni e sinonimi
menu-reduce = Ridurre le dimensioni
menu-tools = Strumenti
gallery-reduce-detail = Alleggerire il file per inviarlo
menu-convert-document = Convertire il documento…
menu-file = File
gallery-convert = Convertire
gallery-convert-detail = In Word, Excel, immagini o testo
menu-combine = Combinare file…
gallery-combine-detail = Unire più file in un PDF
menu-protect = Proteggere con password…
gallery-protect-detail = Cifrare e limitare i permessi
menu-ocr = Riconoscere il testo (OCR)…
gallery-ocr-detail = Rendere ricercabile il testo scansionato
menu-form-design = Progettare un modulo
gallery-prepare-form = Preparare un modulo
gallery-prepare-form-detail = Creare e modificare campi
menu-compare = Confrontare documenti…
gallery-compare = Confrontare
gallery-compare-detail = Vedere le differenze tra due versioni
menu-decorate = Intestazioni, filigrane e numeri…
gallery-decorate-detail = Intestazioni, piè di pagina e filigrane
annotate-tool-redact = Oscurare
gallery-redact-detail = Rimuovere informazioni definitivamente
menu-sanitize = Ripulire il documento…
gallery-sanitize-detail = Rimuovere i dati nascosti
sign-certified = Firmare con un certificato
gallery-sign-certified-detail = Firma elettronica con certificato
menu-accessibility = Verificare l'accessibilità…
gallery-accessibility-detail = Verificare che tutti possano leggerlo
sidebar-layers = Livelli
menu-view = Visualizza
sidebar-tags = Tag
catalog-bates = Numerazione Bates
catalog-bates-path = Strumenti › Numerazione
menu-page-labels = Etichette di pagina…
menu-flatten-annotations = Appiattire le annotazioni
tool-form-flatten = Appiattire il modulo
menu-form-regenerate = Rigenerare l'aspetto dei campi
catalog-admin-settings = Impostazioni di amministrazione
prefs-title = Preferenze
annotate-tool-highlight = Evidenziare
annotate-tool-underline = Sottolineare
annotate-tool-strike-out = Barrare
annotate-tool-note = Nota
annotate-tool-free-text = Casella di testo
annotate-tool-callout = Richiamo
annotate-tool-ink = Disegno a mano libera
annotate-tool-rectangle = Rettangolo
annotate-tool-ellipse = Ellisse
annotate-tool-arrow = Freccia
annotate-tool-line = Linea
annotate-tool-stamp = Timbro
annotate-tool-measure = Misurare
menu-redact-search = Cercare e oscurare…
menu-redact-apply = Applicare gli oscuramenti
menu-edit = Modifica
tool-edit-text = Modificare il testo
tool-add-text = Aggiungere testo
menu-insert-image = Inserire un'immagine…
menu-find-replace = Trova e sostituisci…
menu-links = Collegamenti…
menu-form-recognize = Riconoscere i campi
tool-fill = Compilare
menu-sign = Firmare…
menu-highlight-fields = Evidenziare i campi
menu-field-names = Mostrare i nomi dei campi
menu-form-export = Esportare i dati del modulo…
menu-form-import = Importare dati del modulo…
tool-form-clear = Svuotare i campi
tool-reset-form = Reimpostare il modulo
menu-form = Modulo
menu-form-merge = Unire dati nel modulo…
menu-rotate-right = Ruotare a destra
menu-rotate-left = Ruotare a sinistra
menu-delete = Eliminare le pagine
menu-duplicate = Duplicare le pagine
menu-insert-blank = Inserire una pagina vuota
menu-insert-pdf = Inserire pagine da un PDF…
menu-crop = Ritagliare le pagine…
menu-extract = Estrarre le pagine…
tool-copy = Copiare
menu-rotate-view-right = Ruotare la vista
menu-fit-width = Adattare alla larghezza
menu-fit-page = Pagina intera
menu-fullscreen = Schermo intero
menu-reading-mode = Modalità lettura
prefs-dark-pages-name = Pagine scure
prefs-appearance-path = Preferenze › Aspetto
menu-print = Stampare…
menu-properties = Proprietà del documento…
menu-export-images = Esportare come immagini…
menu-add-bookmark = Aggiungere un segnalibro
menu-convert-files = Convertire file in PDF…
finder-all-tools = Tutti gli strumenti
catalog-all-tools-path = Ricerca strumenti
catalog-reduce-desc = Comprimere le immagini e ridurre il file
catalog-reduce-syn = comprimere, alleggerire, ottimizzare
catalog-convert-document-desc = Salvare il PDF in un altro formato
catalog-convert-document-syn = esportare, word, excel, docx, testo
catalog-combine-desc = Riunire più documenti in uno solo
catalog-combine-syn = unire, fondere, assemblare
catalog-protect-desc = Richiedere una password e limitare stampa o copia
catalog-protect-syn = cifrare, password, proteggere
catalog-ocr-desc = Aggiungere testo ricercabile alle pagine scansionate
catalog-ocr-syn = riconoscimento, scansione
catalog-prepare-form-desc = Posizionare campi da compilare sulle pagine
catalog-prepare-form-syn = campi, creare modulo
catalog-compare-desc = Mostrare cosa è cambiato tra due documenti
catalog-compare-syn = differenze, versioni
catalog-decorate-desc = Aggiungere intestazioni, piè di pagina, numeri e filigrane
catalog-decorate-syn = intestazione, piè di pagina, filigrana
catalog-redact-desc = Nascondere definitivamente un testo o un'area
catalog-redact-syn = oscurare, nascondere, censurare
catalog-sanitize-desc = Rimuovere metadati, script e contenuti nascosti
catalog-sanitize-syn = ripulire, metadati, riservatezza
catalog-sign-certified-desc = Firmare digitalmente con il proprio certificato
catalog-sign-certified-syn = firma digitale, certificato, pades
catalog-accessibility-desc = Verificare che il documento si legga con tecnologie assistive
catalog-accessibility-syn = lettore di schermo, pdf/ua, accessibile
catalog-layers-desc = Mostrare o nascondere i livelli del documento
catalog-layers-syn = livelli, contenuto opzionale, ocg
catalog-tags-desc = Esplorare la struttura con tag del documento
catalog-tags-syn = struttura, tag
catalog-bates-desc = Numerare in sequenza le pagine di più documenti
catalog-bates-syn = bates, numerazione legale
catalog-page-labels-desc = Definire la numerazione delle pagine mostrata
catalog-page-labels-syn = numerazione, numeri romani
catalog-flatten-annotations-desc = Incorporare le annotazioni nelle pagine
catalog-flatten-annotations-syn = appiattire, fissare
catalog-form-flatten-desc = Trasformare i campi in contenuto fisso
catalog-form-flatten-syn = appiattire, fissare campi
catalog-form-regenerate-desc = Ridisegnare l'aspetto di tutti i campi
catalog-form-regenerate-syn = aspetto, ridisegnare
catalog-admin-settings-desc = Impostazioni stabilite dall'amministratore
catalog-admin-settings-syn = amministratore, criteri, blocco
catalog-highlight-desc = Evidenziare il testo a colori
catalog-highlight-syn = evidenziatore, marcatore
catalog-underline-desc = Sottolineare il testo
catalog-underline-syn = sottolineato
catalog-strike-out-desc = Barrare il testo
catalog-strike-out-syn = barrato
catalog-note-desc = Aggiungere una nota sulla pagina
catalog-note-syn = commento, nota adesiva
catalog-free-text-desc = Scrivere testo direttamente sulla pagina
catalog-free-text-syn = testo libero, macchina da scrivere
catalog-callout-desc = Commentare un punto con un fumetto collegato
catalog-callout-syn = fumetto
catalog-ink-desc = Disegnare a mano libera
catalog-ink-syn = penna, matita, disegno
catalog-rectangle-desc = Disegnare un rettangolo
catalog-rectangle-syn = quadrato, riquadro
catalog-ellipse-desc = Disegnare un'ellisse o un cerchio
catalog-ellipse-syn = cerchio, ovale
catalog-arrow-desc = Disegnare una freccia
catalog-arrow-syn = puntatore
catalog-line-desc = Disegnare una linea retta
catalog-line-syn = tratto, retta
catalog-stamp-desc = Apporre un timbro come Approvato o Riservato
catalog-stamp-syn = approvato, riservato, bozza
catalog-measure-desc = Misurare distanze e superfici
catalog-measure-syn = distanza, superficie, perimetro, righello
catalog-redact-search-desc = Trovare le parole da oscurare in tutto il documento
catalog-redact-search-syn = cercare, oscurare, schema
catalog-redact-apply-desc = Rimuovere definitivamente le aree segnate
catalog-redact-apply-syn = applicare, oscuramento definitivo
catalog-edit-text-desc = Correggere il testo esistente delle pagine
catalog-edit-text-syn = correggere, cambiare testo
catalog-add-text-desc = Aggiungere un nuovo blocco di testo
catalog-add-text-syn = scrivere, nuovo testo
catalog-insert-image-desc = Posizionare un'immagine sulla pagina
catalog-insert-image-syn = foto, logo, illustrazione
catalog-find-replace-desc = Sostituire una parola in tutto il documento
catalog-find-replace-syn = sostituire
catalog-links-desc = Creare e modificare i collegamenti delle pagine
catalog-links-syn = collegamento ipertestuale, url
catalog-recognize-fields-desc = Rilevare le aree da compilare e trasformarle in campi
catalog-recognize-fields-syn = rilevare, automatico, campi
catalog-fill-desc = Inserire le risposte nei campi
catalog-fill-syn = compilare, inserire
catalog-sign-desc = Apporre la propria firma autografa
catalog-sign-syn = firma, sigla, iniziali
catalog-highlight-fields-desc = Far risaltare i campi da compilare
catalog-highlight-fields-syn = campi, evidenziare
catalog-field-names-desc = Mostrare il nome tecnico di ogni campo
catalog-field-names-syn = nomi, identificativi dei campi
catalog-form-export-desc = Salvare i valori inseriti in un file
catalog-form-export-syn = fdf, xfdf, csv, esportare
catalog-form-import-desc = Compilare i campi da un file di dati
catalog-form-import-syn = fdf, xfdf, csv, importare
catalog-form-clear-desc = Cancellare i valori di tutti i campi
catalog-form-clear-syn = cancellare, svuotare
catalog-reset-form-desc = Ripristinare i valori predefiniti dei campi
catalog-reset-form-syn = reimpostare, predefinito
catalog-form-merge-desc = Produrre un documento compilato per riga di dati
catalog-form-merge-syn = stampa unione, lotto
catalog-rotate-desc = Ruotare le pagine di un quarto di giro a destra
catalog-rotate-syn = girare, ruotare, destra
catalog-rotate-left-desc = Ruotare le pagine di un quarto di giro a sinistra
catalog-rotate-left-syn = girare, ruotare, sinistra
catalog-delete-desc = Rimuovere le pagine scelte
catalog-delete-syn = eliminare, togliere
catalog-duplicate-desc = Copiare di seguito le pagine scelte
catalog-duplicate-syn = copiare, duplicare
catalog-insert-blank-desc = Aggiungere una pagina vuota
catalog-insert-blank-syn = pagina vuota
catalog-insert-pdf-desc = Aggiungere le pagine di un altro documento
catalog-insert-pdf-syn = inserire, aggiungere pagine
catalog-crop-desc = Tagliare i margini delle pagine
catalog-crop-syn = ritagliare, margini
catalog-extract-desc = Salvare pagine in un nuovo file
catalog-extract-syn = estrarre, dividere
catalog-copy-desc = Copiare la selezione negli appunti
catalog-copy-syn = copiare, appunti
catalog-rotate-view-desc = Ruotare la vista senza modificare il file
catalog-rotate-view-syn = ruotare vista, orientamento
catalog-fit-width-desc = Adattare lo zoom alla larghezza della finestra
catalog-fit-width-syn = larghezza, zoom
catalog-fit-page-desc = Vedere la pagina intera nella finestra
catalog-fit-page-syn = pagina intera, zoom
catalog-fullscreen-desc = Occupare tutto lo schermo
catalog-fullscreen-syn = schermo intero, presentazione
catalog-reading-mode-desc = Leggere senza barre né pannelli
catalog-reading-mode-syn = lettura, concentrazione
catalog-night-mode-desc = Mostrare le pagine in toni scuri
catalog-night-mode-syn = notte, scuro
catalog-print-desc = Inviare il documento a una stampante
catalog-print-syn = stampare, stampante
catalog-properties-desc = Titolo, autore e altre informazioni del file
catalog-properties-syn = metadati, autore, titolo
catalog-export-images-desc = Salvare le pagine come immagini
catalog-export-images-syn = png, jpeg, immagini
catalog-add-bookmark-desc = Segnare la pagina mostrata nei segnalibri
catalog-add-bookmark-syn = segnalibro, struttura
catalog-convert-files-desc = Trasformare immagini e documenti in PDF
catalog-convert-files-syn = creare pdf, immagini in pdf
catalog-all-tools-desc = Vedere l'elenco di tutti gli strumenti
catalog-all-tools-syn = strumenti, elenco, tutto

## Aggiornamenti: cause di errore
cause-update-offline = Il server degli aggiornamenti non è raggiungibile. Verificare la connessione.
cause-update-not-published = Nessun aggiornamento è pubblicato a questo indirizzo.
cause-update-denied = Il server degli aggiornamenti nega l'accesso.
cause-update-server = Il server degli aggiornamenti ha inviato una risposta inattesa.
cause-update-damaged = Il pacchetto di aggiornamento è arrivato danneggiato o incompleto.
cause-update-cancelled = Il download è stato annullato.
cause-update-disk = Non è stato possibile salvare l'aggiornamento sul disco.
cause-update-manifest-signature = L'annuncio di aggiornamento non è firmato dall'editore: è stato ignorato.
cause-update-signature = Il pacchetto ricevuto non corrisponde all'aggiornamento firmato: è stato rifiutato.

## Aggiornamenti: avvisi
update-check-title = Impossibile cercare aggiornamenti
update-failed-title = Aggiornamento non riuscito
update-retry = Riprova
update-up-to-date = Quorvane { $version } è aggiornato.
update-available = La versione { $version } di Quorvane è disponibile.
update-install = Installa
update-notes = Novità
update-download-page = Pagina di download
update-ready = La versione { $version } è pronta: riavviare per installarla.
update-restart = Riavvia

## Scartare le modifiche in corso
operation-abandon-continue = Continua
operation-abandon-discard = Scarta

## Page view
page-render-failed = Impossibile visualizzare questa pagina

## Schede dei documenti e nomi dei tasti
tabs-new = Nuova scheda
tabs-compare = Confronta le schede
tabs-list = Elenco delle schede
tabs-close-named = Chiudi { $name }
toolbar-name-modified = { $name } (modificato)
tabs-modified-entry = { $title } •
menu-context = Menu contestuale
tabs-close = Chiudi la scheda
tabs-close-others = Chiudi le altre schede
tabs-close-right = Chiudi le schede a destra
tabs-show-in-folder = Mostra nella cartella
tabs-copy-path = Copia il percorso
tabs-path-copied = Percorso di «{ $name }» copiato
prefs-scale-percent = { $percent }%
key-shift = Maiusc
key-enter = Invio
key-minus = Meno
key-space = Spazio
key-comma = Virgola
key-slash = Barra
key-equals = Uguale
key-delete = Canc
key-escape = Esc
key-page-up = Pag su
key-page-down = Pag giù
key-period = Punto
key-backspace = Backspace
key-arrow-up = Freccia su
key-arrow-down = Freccia giù
key-arrow-left = Freccia sinistra
key-arrow-right = Freccia destra
key-home = Inizio
key-end = Fine

## Tabs
untitled = Senza titolo
engine-missing-developer = Il motore PDF (libpdfium.so) non è stato trovato: mettilo accanto all’eseguibile o indica la sua posizione in PDFIUM_DYNAMIC_LIB_PATH.

## Tasti e allineamento degli oggetti
objects-align-left = Allinea a sinistra
objects-align-center = Centra orizzontalmente
objects-align-right = Allinea a destra
objects-align-top = Allinea in alto
objects-align-middle = Centra verticalmente
objects-align-bottom = Allinea in basso

## Modifiche delle pagine
action-rotation = Ruota pagine
action-move = Sposta pagine
action-insert-blank = Inserisci pagina vuota
error-rotation = Rotazione non riuscita
error-move = Spostamento non riuscito
error-insert = Inserimento non riuscito
error-undo = Annullamento non riuscito
error-redo = Ripristino non riuscito
error-details = Dettagli
reason-restricted-assemble = Il documento vieta di modificare o assemblare le sue pagine.
action-crop = Ritaglia pagine
action-reset-crop = Rimuovi ritaglio
action-insert-pages = Inserisci pagine
error-crop = Impossibile ritagliare
error-reset-crop = Impossibile rimuovere il ritaglio
crop-unchanged = Le pagine hanno già questo ritaglio: non è cambiato nulla.
toast-cropped = { $count } pagine ritagliate
toast-crop-reset = Ritaglio rimosso da { $count } pagine
toast-undo = Annulla
reason-restricted-modify = Il documento vieta di modificarne il contenuto.
recovery-failed = Non è stato possibile scrivere la copia di recupero ({ $reason }): in caso di arresto improvviso le modifiche non salvate andrebbero perse. Salva il documento.

## Salvare, chiudere e uscire
unsaved-title = Modifiche non salvate
unsaved-text = «{ $name }» contiene modifiche non salvate. Salvarle?
unsaved-save = Salva
unsaved-discard = Non salvare
common-cancel = Annulla
common-ok = OK
password-title = Documento protetto
password-text = «{ $name }» è protetto da una password.
password-open = Apri
password-refused = Password errata.
error-save = Impossibile salvare
error-save-as = Impossibile salvare «{ $name }»
save-retry = Riprova
menu-save-as = Salva come…
toast-saved = «{ $name }» salvato
toast-copy-saved = Copia salvata: «{ $name }»
error-new-document = Nessun nuovo documento
cause-new-document-unavailable = Non è ancora possibile creare un documento vuoto.
error-annotate = Impossibile modificare l’annotazione
cause-annotate-not-applied = La modifica non è stata applicata al documento.

find-bar-hint = Cerca nel documento
find-bar-count = { $count ->
    [0] Nessun risultato
    [one] 1 risultato
   *[other] { $count } risultati
}
find-bar-position = { $current } di { $count }
toast-text-copied = { $count ->
    [one] 1 carattere copiato
   *[other] { $count } caratteri copiati
}
copy-nothing-selected = Nulla è selezionato da copiare.
toast-text-copy-stopped = Copia interrotta.
toast-image-copied = Immagine copiata
toast-image-copy-failed = Non è stato possibile copiare l’immagine
reason-restricted-copy = Il documento non consente di copiarne il testo.
# Toasts and the tab strip
toast-dismiss = Chiudi la notifica
toast-info = Informazione
toast-success = Operazione riuscita
toast-warning = Avviso
error-icon = Errore
error-show-folder = Impossibile mostrare la cartella «{ $folder }»
cause-show-folder = La cartella potrebbe essere stata spostata o eliminata.
tabs-welcome = Benvenuto
panel-close = Chiudi il pannello
panel-fill-sign = Compila e firma
inspector-name-properties = Proprietà
inspector-empty = Ancora niente da esaminare.
toolbar-show-inspector = Mostra il pannello { $panel }
toolbar-hide-inspector = Nascondi il pannello { $panel }
# Dropped and handed-over files; replies of the file panels
drop-skipped-unsupported = File ignorati (tipo non supportato): { $names }
drop-skipped-name = «{ $name }»
drop-skipped = File non inseriti: { $names }.
dropped-title = File rilasciati
dropped-text = { $count ->
    [one] Cosa fare con questo file?
   *[other] Cosa fare con questi { $count } file?
}
dropped-text-convert = Questi file non sono PDF: possono essere convertiti in PDF.
dropped-combine = Unisci in un PDF
dropped-tabs = Apri in schede
dropped-insert = Inserisci nel documento
dropped-convert = Converti in PDF
merge-scripts-unfollowed = Alcuni campi sono stati rinominati: gli script di { $names } possono usare il vecchio nome.
action-insert-pdf = Inserisci un PDF
error-open = Impossibile aprire «{ $name }»
error-read-details = Impossibile leggere il documento
cause-unexpected = Si è verificato un errore imprevisto.
attachments-saved = Allegato salvato: «{ $name }»
error-extract-attachment = Impossibile estrarre l’allegato
error-open-attachment = Impossibile aprire l’allegato
cause-no-application = Nessuna applicazione installata può aprire questo tipo di file.
certified-done = Documento certificato: «{ $name }»
certified-done-timestamped = Documento certificato con marca temporale: «{ $name }»
certified-done-long-term = Documento certificato, con dati di convalida a lungo termine: «{ $name }»
certified-revocation-unknown-toast = «{ $name }» è certificato, ma lo stato di revoca di un certificato è sconosciuto.
certified-revocation-unreachable-toast = «{ $name }» è certificato, ma il server di revoca di un certificato non è raggiungibile.
toast-show-folder = Mostra cartella
error-sign-certified = Impossibile certificare «{ $name }»
catalog-about-name = Informazioni su Quorvane
catalog-language-fr = Interfaccia in francese
catalog-language-en = Interfaccia in inglese
catalog-language-de = Interfaccia in tedesco
catalog-language-es = Interfaccia in spagnolo
catalog-language-it = Interfaccia in italiano
catalog-menu-desc = Comando dei menu
catalog-scale-100 = Dimensione dell’interfaccia 100 %
catalog-scale-125 = Dimensione dell’interfaccia 125 %
catalog-scale-150 = Dimensione dell’interfaccia 150 %
catalog-scale-175 = Dimensione dell’interfaccia 175 %
catalog-scale-200 = Dimensione dell’interfaccia 200 %
catalog-theme-light-syn = tema chiaro, modalità giorno, chiaro
catalog-theme-dark-syn = tema scuro, modalità notte, scuro
language-system = Lingua del sistema
menu-about = Informazioni su { $app }
menu-quit-app = Esci da { $app }
menu-actual-size = Dimensione reale
menu-back = Indietro
menu-forward = Avanti
menu-clear-recent = Cancella i file recenti
menu-copy = Copia
menu-cut = Taglia
menu-paste = Incolla
menu-deselect = Deseleziona
menu-find = Trova…
menu-find-next = Trova successivo
menu-find-previous = Trova precedente
menu-find-tool = Trova uno strumento…
menu-first-page = Prima pagina
menu-last-page = Ultima pagina
menu-previous-page = Pagina precedente
menu-next-page = Pagina successiva
menu-go-to = Vai a
menu-go-to-page = Vai alla pagina…
menu-form-clear = Svuota i campi
menu-form-flatten = Appiattisci il modulo
menu-reset-form = Reimposta il modulo
menu-previous-field = Campo precedente
menu-next-field = Campo successivo
menu-guide = Visita guidata
menu-help = Aiuto
menu-help-page = Guida
menu-language = Lingua
menu-mode = Attività
menu-move-up = Sposta verso l’inizio
menu-move-down = Sposta verso la fine
menu-new = Nuovo
menu-open = Apri…
menu-recent = File recenti
menu-next-tab = Scheda successiva
menu-previous-tab = Scheda precedente
menu-notifications = Notifiche
menu-objects = Oggetti
menu-pages = Pagine
menu-panels = Pannelli
menu-preferences = Preferenze…
menu-quit = Esci
menu-redo = Ripeti
menu-undo = Annulla
menu-report-problem = Segnala un problema…
menu-report-problem-tip = Apre la pagina di assistenza nel browser
menu-reset-view-rotation = Ripristina la rotazione della vista
menu-rotate-view-left = Ruota la vista a sinistra
menu-save = Salva
menu-save-copy = Salva una copia…
menu-select-all = Seleziona tutto
menu-select-page-text = Seleziona il testo della pagina
menu-shortcuts = Scorciatoie da tastiera
menu-theme = Tema
menu-ui-scale = Dimensione dell’interfaccia
menu-ui-scale-up = Interfaccia più grande
menu-ui-scale-down = Interfaccia più piccola
menu-website = Sito web di Quorvane
menu-whats-new = Novità
menu-window = Finestra
menu-write-text = Scrivi testo
menu-zoom-in = Ingrandisci
menu-zoom-out = Riduci
menu-not-ready = Non disponibile: non ancora in questa versione
mode-read = Leggi
mode-edit = Modifica
mode-annotate = Commenta
mode-organize = Pagine
mode-form = Compila e firma
mode-protect = Proteggi
objects-back = Porta sullo sfondo
objects-front = Porta in primo piano
objects-distribute-horizontal = Distribuisci orizzontalmente
objects-distribute-vertical = Distribuisci verticalmente
objects-merge = Unisci i testi
objects-split = Dividi il testo
objects-same-height = Stessa altezza
objects-same-width = Stessa larghezza
objects-same-size = Stessa dimensione
reason-quorvane = Non disponibile: rispondi prima alla domanda aperta
reason-engine = Non disponibile: il motore PDF non è partito
reason-no-document = Non disponibile: nessun documento aperto — apri un PDF
reason-saving = Non disponibile: salvataggio in corso
reason-not-modified = Non disponibile: nessuna modifica da salvare
reason-nothing-to-undo = Non disponibile: niente da annullare
reason-nothing-to-redo = Non disponibile: niente da ripetere
reason-one-tab = Non disponibile: è aperta una sola scheda
reason-gone = Non disponibile: questo elemento non esiste più
sidebar-thumbnails = Miniature
sidebar-bookmarks = Segnalibri
sidebar-comments = Commenti
sidebar-attachments = Allegati
sidebar-results = Risultati della ricerca
sidebar-signatures = Firme
theme-system = Tema del sistema
theme-light = Chiaro
theme-dark = Scuro
view-continuous = Scorrimento continuo
view-single = Pagina singola
view-two = Due pagine
gpu-relaunched = Quorvane è stato riavviato dopo un errore del motore grafico.
gpu-relaunched-documents = Quorvane è stato riavviato dopo un errore del motore grafico; i tuoi documenti sono stati riaperti.
gpu-fell-back = Disegno con { $used }: { $count ->
    [one] questo motore grafico non ha funzionato
   *[other] questi motori grafici non hanno funzionato
} ({ $failed }).
gpu-backend-default = scelta predefinita
whats-new-title = Novità di Quorvane { $version }
whats-new-since = Dalla versione { $version }
whats-new-empty = Nessuna novità annotata per questa versione.
whats-new-unreleased = Prossima versione (in preparazione)
whats-new-version = Versione { $version }
whats-new-version-date = Versione { $version } · { $date }
whats-new-close = Chiudi

# Drop target of the document area
drop-to-open = Rilascia il file per aprirlo
drop-to-choose = Rilascia i file: sceglierai poi cosa farne
drop-to-choose-insert = Rilascia i file: aprire, combinare o inserire in questo documento

# A document without pages
organize-empty-title = Questo documento non ha pagine
organize-empty-text = Aggiungi una pagina vuota o inserisci un PDF per continuare.
organize-insert-blank = Pagina vuota
length-unknown-unit = Unità sconosciuta in «{ $text }».
finder-placeholder = Cerca uno strumento, un comando o un’impostazione…
finder-none = Nessun risultato.
finder-blank = Digita qualche parola per trovare uno strumento.
finder-close = Chiudi
close-several-title = Chiudi più documenti modificati
close-several-text = { $count ->
    [one] Uno dei documenti da chiudere ha modifiche non salvate.
   *[other] { $count } schede da chiudere, diverse con modifiche non salvate.
}
close-several-review = Esaminarli

file-dialog-save-as = Salva con nome
file-dialog-open = Apri un documento
save-replace-title = Sostituire il file?
save-replace-text = «{ $name }» esiste già in «{ $folder }». Sostituirlo?
overwrite-replace = Sostituisci
redact-guard-title = Oscuramenti non applicati
redact-guard-text = { $count ->
    [one] «{ $name }» ha 1 segno non applicato: il testo sottostante resta leggibile e copiabile.
   *[other] «{ $name }» ha { $count } segni non applicati: il testo sottostante resta leggibile e copiabile.
}
redact-guard-keep-save = Salva senza applicare…
required-title = Ci sono campi obbligatori vuoti
required-text = { $count ->
    [one] Questo modulo ha un campo obbligatorio vuoto:
   *[other] Questo modulo ha { $count } campi obbligatori vuoti:
}
required-save-anyway = Salva comunque
drop-more = … e altri { $count }
xfa-hybrid-title = I dati XFA non saranno aggiornati
xfa-hybrid-text = Adobe Acrobat mostrerebbe i vecchi valori. Rimuova i dati XFA perché tutti i lettori mostrino i suoi.
xfa-hybrid-keep = Mantieni i dati XFA

# Status bar, page and zoom controls
status-page = Pagina { $page } di { $count }
status-page-count = / { $count }
status-no-page = Nessuna pagina
status-page-field-labels = Digitare un numero di pagina o un'etichetta di pagina
status-page-out-of-range = { $count ->
    [one] Questo documento ha una sola pagina: digitare 1.
   *[other] Digitare un numero di pagina tra 1 e { $count }.
}
status-view-rotated = Vista ruotata
thumbnail-page-label = Etichetta della pagina: { $label }
zoom-field = Zoom
zoom-presets = Livelli di zoom
zoom-fit-width = Adatta alla larghezza
zoom-fit-page = Pagina intera

# Links
link-dialog-text = Questo collegamento porta a { $url }
common-open = Apri
error-link-unsupported = Collegamento non supportato
cause-link-unsupported = Si possono aprire solo collegamenti web (http, https) e indirizzi di posta (mailto).

# Page context menu
context-search-for = Cerca «{ $text }»
menu-extract-page = Estrai la pagina…
menu-delete-page = Elimina la pagina

# Edit mode task panels and page layer
task-panel-leave-tool = Esci dallo strumento
edit-panel-objects = Testo e oggetti
edit-panel-add-text = Aggiungi testo
edit-panel-links = Collegamenti
edit-panel-find-replace = Trova e sostituisci
edit-panel-recognise-text = Riconosci il testo
edit-panel-show-details = Mostra dettagli
edit-panel-leave-find-replace = Chiudi trova e sostituisci
tool-bar-text-editing = Modifica del testo in corso
objects-hint = Fai clic su un blocco di testo o un oggetto per modificarlo
edit-panel-pan-hint = Tieni premuto Spazio per spostare la vista
replace-one-reason-read-only = Il documento non può essere modificato ora
replace-one-reason-none = Nessuna occorrenza scelta
replace-current-locked = Non modificabile
form-fields-title = Campi del modulo
form-fields-hint = Scegli un tipo di campo o fai clic su un campo
form-fields-hint-drawing = Disegna il campo sulla pagina
form-fields-hint-selection = Ctrl+clic aggiunge un campo alla selezione
form-fields-name = Nome
form-fields-type = Tipo
form-fields-done = Fatto
edit-switch-text = Strumento Modifica testo
edit-switch-image = Strumento Immagine, immagine scelta
edit-taken-text = Blocco di testo selezionato
edit-taken-image = Immagine selezionata
redaction-kind-text = Segna testo
redaction-kind-area = Segna un'area
redaction-mark-row = Pagina { $page }
action-text-edit = Modifica del testo
error-text-edit = Impossibile modificare il testo
edit-block-apply = Applica

# Top bar and mode tool strip
toolbar-all-tools = Tutti gli strumenti
toolbar-all-tools-tip = Tutti gli strumenti, ordinati per uso
status-saving = Salvataggio…
status-modified = Modificato
status-unsaved = Non ancora salvato
status-saved = Salvato
toolbar-save = Salva il documento
toolbar-search = Cerca
search-hint = Cerca nel documento
search-count = { $current } di { $count }
search-count-only = { $count ->
    [one] { $count } risultato
   *[other] { $count } risultati
}
search-no-result = Nessun risultato
search-searching = Ricerca…
search-previous = Precedente
search-next = Successivo
search-close = Chiudi la ricerca
toolbar-nothing-to-undo = Niente da annullare
toolbar-nothing-to-redo = Niente da ripristinare
menu-undo-action = Annulla { $action }
menu-redo-action = Ripristina { $action }
toolbar-more = Altro
task-bar-more = Altro
mode-read-tip = Leggere, cercare e navigare nel documento
mode-annotate-tip = Evidenziare, annotare e commentare il documento
mode-form-tip = Compilare, firmare ed esportare un modulo
mode-edit-tip = Modificare testo, immagini e campi
mode-organize-tip = Riordinare, estrarre ed eliminare pagine
mode-protect-tip = Oscurare, proteggere e ripulire prima di diffondere
tool-hand = Mano
tool-hand-tip = Spostare la pagina
tool-edit-text-tip = Selezionare e modificare testo e oggetti
tool-find-replace = Trova e sostituisci
tool-find-replace-entry = Trova e sostituisci…
tool-find-replace-tip = Sostituire un testo in tutto il documento
tool-prepare-form = Campi del modulo
tool-prepare-form-tip = Creare e modificare i campi del modulo
tool-add-text-tip = Scrivere un nuovo testo sulla pagina
tool-insert-image-entry = Inserisci un'immagine…
tool-insert-image-tip = Posizionare un'immagine sulla pagina
tool-links = Collegamenti
tool-links-entry = Collegamento…
tool-links-tip = Creare e modificare i collegamenti delle pagine
annotate-tool-select = Seleziona
annotate-tool-select-tip = Selezionare le annotazioni
annotate-tool-highlight-tip = Evidenziare il testo
annotate-tool-underline-tip = Sottolineare il testo
annotate-tool-strike-out-tip = Barrare il testo
annotate-tool-note-tip = Aggiungere una nota
annotate-tool-free-text-tip = Scrivere in una casella di testo
annotate-tool-callout-tip = Aggiungere un richiamo che indica un punto
annotate-tool-rectangle-tip = Disegnare un rettangolo
annotate-tool-ellipse-tip = Disegnare un'ellisse
annotate-tool-line-tip = Tracciare una linea
annotate-tool-arrow-tip = Tracciare una freccia
annotate-tool-ink-tip = Disegnare a mano libera
annotate-tool-stamp-tip = Apporre un timbro
annotate-tool-measure-tip = Misurare distanze e superfici
annotate-tool-redact-tip = Contrassegnare ciò che va oscurato
tool-group-markup = Altri strumenti di marcatura
tool-group-text = Altre caselle di testo
tool-group-shapes = Altre forme
tool-group-insert = Altri inserimenti
tool-group-rotate = Altre rotazioni
toolbar-stamp-list = Elenco dei timbri
tool-rotate = Ruota a destra
tool-rotate-tip = Ruotare le pagine scelte di un quarto di giro
tool-delete = Elimina
tool-delete-tip = Eliminare le pagine scelte
tool-duplicate = Duplica
tool-duplicate-tip = Duplicare le pagine scelte
tool-insert = Inserisci
tool-insert-tip = Inserire una pagina, un PDF o un'immagine
tool-insert-blank = Pagina vuota
tool-insert-blank-tip = Inserire una pagina vuota
tool-insert-pdf-entry = Inserisci un PDF…
tool-insert-pdf-tip = Inserire le pagine di un altro PDF
tool-extract = Estrai
tool-extract-entry = Estrai…
tool-extract-tip = Salvare le pagine scelte in un nuovo file
tool-crop = Ritaglia
tool-crop-entry = Ritaglia…
tool-crop-tip = Ritagliare le pagine scelte
tool-page-labels-entry = Numerazione personalizzata…
tool-page-labels-tip = Dare alle pagine una numerazione propria
tool-fill-tip = Compilare i campi del modulo
tool-redact-search-tip = Cercare un testo e contrassegnarlo per l'oscuramento
tool-protect-tip = Proteggere il documento con una password
tool-sanitize-tip = Rimuovere i dati nascosti prima di diffondere
error-details-copy-only = I dettagli sono in francese: copiateli per allegarli a una segnalazione.
status-recovery-failed = Nessuna copia di ripristino ·
status-recovery-failed-tip = Non è stato possibile scrivere la copia di ripristino di questo documento ({ $reason }): salvalo per non perdere nulla.
form-signed-kept = { $name } è firmato: le modifiche vengono aggiunte dopo la firma, che resta valida.
form-signed-broken = { $name } è firmato: salvare queste modifiche nel file renderà la firma non valida.
form-signed-already-broken = La firma di { $name } non sarà più valida se salvi nel file.
signed-continue-copy = Salva una copia
