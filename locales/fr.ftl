# Langue : français. Fichier source de toutes les traductions.
# Chaque identifiant existe aussi dans en.ftl, avec les mêmes variables.
# Style : guillemets « … » avec espaces intérieures ; points de suspension (…)
# sur les commandes qui demandent une saisie avant d'agir.

## Fenêtre principale
window-no-document = Aucun document : lancez « quorvane FICHIER.pdf ».
window-documents-open = { $count ->
    [0] Aucun document ouvert
    [one] { $count } document ouvert
   *[other] { $count } documents ouverts
}
window-document-pages = { $name } : { $pages ->
    [one] { $pages } page
   *[other] { $pages } pages
}

## Ouverture des documents
open-file-missing = Fichier introuvable : { $file }
open-file-folder = « { $file } » est un dossier, pas un fichier PDF.
open-file-special = « { $file } » n'est pas un fichier ordinaire (tube, prise ou périphérique).
open-file-unreadable = Impossible de lire « { $file } » : { $reason }
open-file-too-large = « { $file } » est trop volumineux pour être ouvert.
open-not-pdf = « { $file } » n'est pas un PDF lisible.
open-password = « { $file } » est protégé par un mot de passe.
open-no-page = « { $file } » n'a aucune page.
open-engine-failure = Impossible d'afficher « { $file } » : { $reason }
open-engine-missing = Le moteur de rendu PDF est introuvable (emplacements essayés : { $places }).

## Ligne de commande
cli-unknown-option = Option inconnue : { $option }
cli-usage = Utilisation : quorvane [FICHIER.pdf …]

## Moteur graphique
gpu-backend-auto = Automatique
gpu-backend-software = Logiciel (sans carte graphique)

## Rapports et journal de session
report-journal-title = Journal de { $app }
report-crash-title = Rapport de plantage de { $app }
report-stop-title = Rapport d'arrêt inattendu de { $app }
report-stop-body = La session précédente s'est terminée sans fermeture normale (plantage du moteur PDF, arrêt forcé ou coupure de courant).
report-application = Application : { $name }
report-system = Système : { $system }
report-session = Session : { $session }, commencée le { $date }
report-moment = Moment : { $seconds } s après le lancement
report-thread = Fil d'exécution : { $value }
report-panic = Erreur : { $value }
report-location = Emplacement : { $value }
report-trace = Pile d'appels :
report-actions = Dernières actions (sans le contenu des documents) :
report-no-action = (aucune action enregistrée)
report-session-log = Journal de la session :
report-next-launch = Lancement suivant : { $date }
report-action-open = ouvrir
report-action-new = nouveau document
report-action-close-tab = fermer l'onglet
report-action-quit = quitter
report-action-opened = document ouvert
report-action-open-failed = ouverture impossible
report-action-saved = document enregistré
report-action-save-failed = enregistrement impossible
report-action-save-suspended = enregistrement suspendu : fichier changé sur le disque
report-action-graphics-restart = relance du moteur graphique
report-action-update-check = recherche de mise à jour
report-action-update-download = téléchargement de la mise à jour
report-action-update-on-close = mise à jour à la fermeture
report-action-rollback-on-close = retour à la version précédente à la fermeture
report-action-office-conversion = conversion bureautique
report-action-command = commande { $name }
report-action-mode = mode { $name }
report-action-tool-searched = outil cherché { $name }
notice-previous-report = La session précédente s'est mal terminée ; son rapport est dans « { $file } ».
notice-copy-report = Copier le rapport
notice-dismiss = Masquer
recovery-reason-interrupted = erreur interne de l'application
recovery-found = Une copie de récupération de « { $name } » a été trouvée.
recovery-found-many = { $count } copies de récupération ont été trouvées.
recovery-restore = Restaurer
recovery-untitled = document sans nom
startup-failure-title = Quorvane n'a pas pu ouvrir sa fenêtre
startup-failure-text = Aucun moteur graphique de cet ordinateur n'a pu afficher la fenêtre de Quorvane. Mettez à jour le pilote de la carte graphique, puis relancez Quorvane.
gpu-failure-tried = Moteurs essayés : { $backends }
window-opening = Ouverture de « { $file } »…
