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
