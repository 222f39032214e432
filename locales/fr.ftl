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

## Recherche d'outils : noms, descriptions et synonymes
menu-reduce = Réduire la taille
menu-tools = Outils
gallery-reduce-detail = Alléger le fichier pour l'envoyer
menu-convert-document = Convertir le document…
menu-file = Fichier
gallery-convert = Convertir
gallery-convert-detail = Vers Word, Excel, images ou texte
menu-combine = Combiner des fichiers…
gallery-combine-detail = Réunir plusieurs fichiers en un PDF
menu-protect = Protéger par mot de passe…
gallery-protect-detail = Chiffrer et limiter les droits
menu-ocr = Reconnaître le texte (OCR)…
gallery-ocr-detail = Rendre le texte des scans cherchable
menu-form-design = Concevoir un formulaire
gallery-prepare-form = Préparer un formulaire
gallery-prepare-form-detail = Créer et modifier des champs
menu-compare = Comparer des documents…
gallery-compare = Comparer
gallery-compare-detail = Voir les différences entre deux versions
menu-decorate = En-têtes, filigranes et numéros…
gallery-decorate-detail = En-têtes, pieds de page et filigranes
annotate-tool-redact = Caviarder
gallery-redact-detail = Effacer définitivement des informations
menu-sanitize = Nettoyer le document…
gallery-sanitize-detail = Retirer les données cachées
sign-certified = Signer avec un certificat
gallery-sign-certified-detail = Signature électronique avec certificat
menu-accessibility = Vérifier l'accessibilité…
gallery-accessibility-detail = Contrôler la lecture par tous
sidebar-layers = Calques
menu-view = Affichage
sidebar-tags = Balises
catalog-bates = Numérotation Bates
catalog-bates-path = Outils › Numérotation
menu-page-labels = Étiquettes de page…
menu-flatten-annotations = Aplatir les annotations
tool-form-flatten = Aplatir le formulaire
menu-form-regenerate = Régénérer les apparences des champs
catalog-admin-settings = Réglages d'administration
prefs-title = Préférences
annotate-tool-highlight = Surligner
annotate-tool-underline = Souligner
annotate-tool-strike-out = Barrer
annotate-tool-note = Note
annotate-tool-free-text = Zone de texte
annotate-tool-callout = Bulle
annotate-tool-ink = Dessin à main levée
annotate-tool-rectangle = Rectangle
annotate-tool-ellipse = Ellipse
annotate-tool-arrow = Flèche
annotate-tool-line = Ligne
annotate-tool-stamp = Tampon
annotate-tool-measure = Mesurer
menu-redact-search = Rechercher pour caviarder…
menu-redact-apply = Appliquer les caviardages
menu-edit = Édition
tool-edit-text = Modifier le texte
tool-add-text = Ajouter du texte
menu-insert-image = Insérer une image…
menu-find-replace = Rechercher et remplacer…
menu-links = Liens…
menu-form-recognize = Reconnaître les champs
tool-fill = Remplir
menu-sign = Signer…
menu-highlight-fields = Mettre en évidence les champs
menu-field-names = Afficher les noms des champs
menu-form-export = Exporter les données du formulaire…
menu-form-import = Importer des données de formulaire…
tool-form-clear = Vider les champs
tool-reset-form = Réinitialiser le formulaire
menu-form = Formulaire
menu-form-merge = Fusionner des données dans le formulaire…
menu-rotate-right = Pivoter à droite
menu-rotate-left = Pivoter à gauche
menu-delete = Supprimer les pages
menu-duplicate = Dupliquer les pages
menu-insert-blank = Insérer une page blanche
menu-insert-pdf = Insérer des pages d'un PDF…
menu-crop = Rogner les pages…
menu-extract = Extraire les pages…
tool-copy = Copier
menu-rotate-view-right = Pivoter l'affichage
menu-fit-width = Ajuster à la largeur
menu-fit-page = Page entière
menu-fullscreen = Plein écran
menu-reading-mode = Mode lecture
prefs-dark-pages-name = Pages sombres
prefs-appearance-path = Préférences › Apparence
menu-print = Imprimer…
menu-properties = Propriétés du document…
menu-export-images = Exporter en images…
menu-add-bookmark = Ajouter un signet
menu-convert-files = Convertir des fichiers en PDF…
finder-all-tools = Tous les outils
catalog-all-tools-path = Rechercher un outil
catalog-reduce-desc = Compresser les images et alléger le fichier
catalog-reduce-syn = compresser, alléger, optimiser, poids
catalog-convert-document-desc = Enregistrer le PDF dans un autre format
catalog-convert-document-syn = exporter, word, excel, docx, texte
catalog-combine-desc = Assembler plusieurs documents en un seul
catalog-combine-syn = fusionner, assembler, joindre
catalog-protect-desc = Exiger un mot de passe et limiter l'impression ou la copie
catalog-protect-syn = chiffrer, mot de passe, sécuriser
catalog-ocr-desc = Ajouter un texte cherchable aux pages numérisées
catalog-ocr-syn = reconnaissance, numérisation, scan
catalog-prepare-form-desc = Placer des champs à remplir sur les pages
catalog-prepare-form-syn = champs, créer formulaire
catalog-compare-desc = Montrer ce qui a changé entre deux documents
catalog-compare-syn = différences, versions, comparer
catalog-decorate-desc = Ajouter en-têtes, pieds de page, numéros et filigranes
catalog-decorate-syn = en-tête, pied de page, filigrane, numéros de page
catalog-redact-desc = Masquer définitivement du texte ou une zone
catalog-redact-syn = masquer, noircir, censurer
catalog-sanitize-desc = Retirer métadonnées, scripts et contenus cachés
catalog-sanitize-syn = nettoyer, métadonnées, confidentialité
catalog-sign-certified-desc = Signer numériquement avec votre certificat
catalog-sign-certified-syn = signature numérique, certificat, pades
catalog-accessibility-desc = Vérifier que le document se lit avec une aide technique
catalog-accessibility-syn = lecteur d'écran, pdf/ua, accessible
catalog-layers-desc = Afficher ou masquer les calques du document
catalog-layers-syn = calques, contenu optionnel, ocg
catalog-tags-desc = Parcourir la structure balisée du document
catalog-tags-syn = structure, balises, étiquettes
catalog-bates-desc = Numéroter les pages de plusieurs documents à la suite
catalog-bates-syn = bates, numérotation juridique
catalog-page-labels-desc = Définir la numérotation affichée des pages
catalog-page-labels-syn = numérotation, chiffres romains
catalog-flatten-annotations-desc = Incruster les annotations dans les pages
catalog-flatten-annotations-syn = aplatir, incruster, figer
catalog-form-flatten-desc = Transformer les champs en contenu fixe
catalog-form-flatten-syn = aplatir, figer les champs
catalog-form-regenerate-desc = Redessiner l'aspect de tous les champs
catalog-form-regenerate-syn = apparences, redessiner
catalog-admin-settings-desc = Réglages imposés par l'administrateur
catalog-admin-settings-syn = administrateur, politique, verrouillage
catalog-highlight-desc = Surligner du texte en couleur
catalog-highlight-syn = surligneur, fluo
catalog-underline-desc = Souligner du texte
catalog-underline-syn = souligné, trait
catalog-strike-out-desc = Barrer du texte
catalog-strike-out-syn = barré, rayer
catalog-note-desc = Ajouter une note sur la page
catalog-note-syn = commentaire, post-it
catalog-free-text-desc = Écrire du texte directement sur la page
catalog-free-text-syn = texte libre, zone de texte
catalog-callout-desc = Commenter un point avec une bulle reliée
catalog-callout-syn = légende, bulle
catalog-ink-desc = Dessiner à main levée
catalog-ink-syn = crayon, stylo, dessin
catalog-rectangle-desc = Tracer un rectangle
catalog-rectangle-syn = carré, cadre
catalog-ellipse-desc = Tracer une ellipse ou un cercle
catalog-ellipse-syn = cercle, ovale
catalog-arrow-desc = Tracer une flèche
catalog-arrow-syn = flèche, pointer
catalog-line-desc = Tracer une ligne droite
catalog-line-syn = trait, droite
catalog-stamp-desc = Apposer un tampon comme Approuvé ou Confidentiel
catalog-stamp-syn = approuvé, confidentiel, brouillon
catalog-measure-desc = Mesurer distances et surfaces
catalog-measure-syn = distance, surface, périmètre, règle
catalog-redact-search-desc = Trouver les mots à caviarder dans tout le document
catalog-redact-search-syn = rechercher, caviarder, motif
catalog-redact-apply-desc = Effacer pour de bon les zones marquées
catalog-redact-apply-syn = appliquer, caviardage définitif
catalog-edit-text-desc = Corriger le texte existant des pages
catalog-edit-text-syn = corriger, modifier le texte
catalog-add-text-desc = Ajouter un nouveau bloc de texte
catalog-add-text-syn = écrire, nouveau texte
catalog-insert-image-desc = Placer une image sur la page
catalog-insert-image-syn = photo, logo, illustration
catalog-find-replace-desc = Remplacer un mot partout dans le document
catalog-find-replace-syn = remplacer, substituer
catalog-links-desc = Créer et modifier les liens des pages
catalog-links-syn = hyperlien, url, lien
catalog-recognize-fields-desc = Détecter les zones à remplir et en faire des champs
catalog-recognize-fields-syn = détecter, automatique, champs
catalog-fill-desc = Saisir les réponses dans les champs
catalog-fill-syn = remplir, saisir, compléter
catalog-sign-desc = Apposer votre signature manuscrite
catalog-sign-syn = signature, parapher, initiales
catalog-highlight-fields-desc = Faire ressortir les champs à remplir
catalog-highlight-fields-syn = champs, surligner
catalog-field-names-desc = Montrer le nom technique de chaque champ
catalog-field-names-syn = noms, identifiants des champs
catalog-form-export-desc = Enregistrer les valeurs saisies dans un fichier
catalog-form-export-syn = fdf, xfdf, csv, exporter
catalog-form-import-desc = Remplir les champs depuis un fichier de données
catalog-form-import-syn = fdf, xfdf, csv, importer
catalog-form-clear-desc = Effacer les valeurs de tous les champs
catalog-form-clear-syn = effacer, vider
catalog-reset-form-desc = Remettre les valeurs par défaut des champs
catalog-reset-form-syn = réinitialiser, défaut
catalog-form-merge-desc = Produire un document rempli par ligne de données
catalog-form-merge-syn = publipostage, fusion, lot
catalog-rotate-desc = Faire pivoter les pages d'un quart de tour à droite
catalog-rotate-syn = tourner, pivoter, droite
catalog-rotate-left-desc = Faire pivoter les pages d'un quart de tour à gauche
catalog-rotate-left-syn = tourner, pivoter, gauche
catalog-delete-desc = Retirer les pages choisies
catalog-delete-syn = supprimer, enlever
catalog-duplicate-desc = Copier les pages choisies à la suite
catalog-duplicate-syn = copier, dupliquer
catalog-insert-blank-desc = Ajouter une page vide
catalog-insert-blank-syn = page vide, blanche
catalog-insert-pdf-desc = Ajouter les pages d'un autre document
catalog-insert-pdf-syn = insérer, ajouter des pages
catalog-crop-desc = Couper les marges des pages
catalog-crop-syn = rogner, recadrer, marges
catalog-extract-desc = Enregistrer des pages dans un nouveau fichier
catalog-extract-syn = extraire, séparer, diviser
catalog-copy-desc = Copier la sélection dans le presse-papiers
catalog-copy-syn = copier, presse-papiers
catalog-rotate-view-desc = Tourner l'affichage sans modifier le fichier
catalog-rotate-view-syn = tourner l'affichage, orientation
catalog-fit-width-desc = Adapter le zoom à la largeur de la fenêtre
catalog-fit-width-syn = largeur, zoom
catalog-fit-page-desc = Voir la page entière dans la fenêtre
catalog-fit-page-syn = page entière, zoom
catalog-fullscreen-desc = Occuper tout l'écran
catalog-fullscreen-syn = plein écran, présentation
catalog-reading-mode-desc = Lire sans barres ni panneaux
catalog-reading-mode-syn = lecture, concentration
catalog-night-mode-desc = Afficher les pages en teintes sombres
catalog-night-mode-syn = nuit, sombre, foncé
catalog-print-desc = Envoyer le document à une imprimante
catalog-print-syn = imprimer, imprimante
catalog-properties-desc = Titre, auteur et autres informations du fichier
catalog-properties-syn = métadonnées, auteur, titre, informations
catalog-export-images-desc = Enregistrer les pages comme images
catalog-export-images-syn = png, jpeg, images
catalog-add-bookmark-desc = Marquer la page affichée dans les signets
catalog-add-bookmark-syn = signet, marque-page
catalog-convert-files-desc = Transformer images et documents en PDF
catalog-convert-files-syn = créer un pdf, images en pdf
catalog-all-tools-desc = Voir la liste de tous les outils
catalog-all-tools-syn = outils, liste, tout

## Mises à jour : causes d'échec
cause-update-offline = Le serveur de mises à jour est injoignable. Vérifiez votre connexion.
cause-update-not-published = Aucune mise à jour n'est publiée à cette adresse.
cause-update-denied = Le serveur de mises à jour refuse l'accès.
cause-update-server = Le serveur de mises à jour a renvoyé une réponse inattendue.
cause-update-damaged = Le paquet de mise à jour est arrivé abîmé ou incomplet.
cause-update-cancelled = Le téléchargement a été annulé.
cause-update-disk = La mise à jour n'a pas pu être enregistrée sur le disque.
cause-update-manifest-signature = L'annonce de mise à jour n'est pas signée par l'éditeur : elle a été ignorée.
cause-update-signature = Le paquet reçu ne correspond pas à la mise à jour signée : il a été refusé.

## Mises à jour : avis
update-check-title = Recherche de mise à jour impossible
update-failed-title = Mise à jour impossible
update-retry = Réessayer
update-up-to-date = Quorvane { $version } est à jour.
update-available = La version { $version } de Quorvane est disponible.
update-install = Installer
update-notes = Nouveautés
update-download-page = Page de téléchargement
update-ready = La version { $version } est prête : redémarrez pour l'installer.
update-restart = Redémarrer

## Abandon des modifications en cours
operation-abandon-continue = Continuer
operation-abandon-discard = Abandonner

## Page view
page-render-failed = Impossible d'afficher cette page

## Onglets de documents et libellés des touches
tabs-new = Nouvel onglet
tabs-compare = Comparer les onglets
tabs-list = Liste des onglets
tabs-close-named = Fermer { $name }
toolbar-name-modified = { $name } (modifié)
tabs-modified-entry = { $title } •
menu-context = Menu contextuel
tabs-close = Fermer l'onglet
tabs-close-others = Fermer les autres onglets
tabs-close-right = Fermer les onglets à droite
tabs-show-in-folder = Afficher dans le dossier
tabs-copy-path = Copier le chemin
tabs-path-copied = Chemin de « { $name } » copié
prefs-scale-percent = { $percent } %
key-shift = Maj
key-enter = Entrée
key-minus = Moins
key-space = Espace
key-comma = Virgule
key-slash = Barre oblique
key-equals = Égal
key-delete = Suppr
key-escape = Échap
key-page-up = Page préc.
key-page-down = Page suiv.
key-period = Point
key-backspace = Retour arrière
key-arrow-up = Flèche haut
key-arrow-down = Flèche bas
key-arrow-left = Flèche gauche
key-arrow-right = Flèche droite
key-home = Origine
key-end = Fin

## Onglets
untitled = Sans titre
engine-missing-developer = Le moteur PDF (libpdfium.so) est introuvable : placez-le à côté de l’exécutable ou indiquez son emplacement dans PDFIUM_DYNAMIC_LIB_PATH.

## Touches et alignement des objets
objects-align-left = Aligner à gauche
objects-align-center = Centrer horizontalement
objects-align-right = Aligner à droite
objects-align-top = Aligner en haut
objects-align-middle = Centrer verticalement
objects-align-bottom = Aligner en bas

## Modifications des pages
action-rotation = Rotation des pages
action-move = Déplacement des pages
action-insert-blank = Insertion d’une page blanche
error-rotation = Rotation impossible
error-move = Déplacement impossible
error-insert = Insertion impossible
error-undo = Annulation impossible
error-redo = Rétablissement impossible
error-details = Détails
reason-restricted-assemble = Le document interdit de modifier ou d’assembler ses pages.
action-crop = Rognage des pages
action-reset-crop = Retrait du rognage
action-insert-pages = Insertion de pages
error-crop = Rognage impossible
error-reset-crop = Retrait du rognage impossible
crop-unchanged = Les pages ont déjà ce cadrage : rien n’a changé.
toast-cropped = { $count } pages rognées
toast-crop-reset = Rognage retiré de { $count } pages
toast-undo = Annuler
reason-restricted-modify = Le document interdit de modifier son contenu.
recovery-failed = La copie de secours n'a pas pu être écrite ({ $reason }) : en cas d'arrêt brutal, les modifications non enregistrées seraient perdues. Enregistrez le document.

## Enregistrer, fermer et quitter
unsaved-title = Modifications non enregistrées
unsaved-text = « { $name } » contient des modifications qui ne sont pas enregistrées. Voulez-vous les enregistrer ?
unsaved-save = Enregistrer
unsaved-discard = Ne pas enregistrer
common-cancel = Annuler
common-ok = OK
password-title = Document protégé
password-text = « { $name } » est protégé par un mot de passe.
password-open = Ouvrir
password-refused = Mot de passe incorrect.
error-save = Enregistrement impossible
error-save-as = Impossible d’enregistrer « { $name } »
save-retry = Réessayer
menu-save-as = Enregistrer sous…
toast-saved = « { $name } » enregistré
toast-copy-saved = Copie enregistrée : « { $name } »
error-new-document = Nouveau document impossible
cause-new-document-unavailable = La création d’un document vide n’est pas encore possible.
error-annotate = Annotation impossible
cause-annotate-not-applied = La modification n’a pas été appliquée au document.

find-bar-hint = Rechercher dans le document
find-bar-count = { $count ->
    [0] Aucun résultat
    [one] 1 résultat
   *[other] { $count } résultats
}
find-bar-position = { $current } sur { $count }
toast-text-copied = { $count ->
    [one] 1 caractère copié
   *[other] { $count } caractères copiés
}
copy-nothing-selected = Rien n’est sélectionné à copier.
toast-text-copy-stopped = Copie interrompue.
toast-image-copied = Image copiée
toast-image-copy-failed = L’image n’a pas pu être copiée
reason-restricted-copy = Le document interdit de copier son texte.
# Toasts and the tab strip
toast-dismiss = Fermer la notification
toast-info = Information
toast-success = Réussite
toast-warning = Avertissement
error-icon = Erreur
error-show-folder = Impossible d'afficher le dossier « { $folder } »
cause-show-folder = Le dossier a peut-être été déplacé ou supprimé.
tabs-welcome = Accueil
panel-close = Fermer le panneau
panel-fill-sign = Remplir et signer
inspector-name-properties = Propriétés
inspector-empty = Rien à inspecter pour l’instant.
toolbar-show-inspector = Afficher le panneau { $panel }
toolbar-hide-inspector = Masquer le panneau { $panel }
# Dropped and handed-over files; replies of the file panels
drop-skipped-unsupported = Fichiers ignorés (type non pris en charge) : { $names }
drop-skipped-name = « { $name } »
drop-skipped = Fichiers non insérés : { $names }.
dropped-title = Fichiers déposés
dropped-text = { $count ->
    [one] Que faire de ce fichier ?
   *[other] Que faire de ces { $count } fichiers ?
}
dropped-text-convert = Ces fichiers ne sont pas des PDF : ils peuvent être convertis en PDF.
dropped-combine = Combiner en un PDF
dropped-tabs = Ouvrir dans des onglets
dropped-insert = Insérer dans le document
dropped-convert = Convertir en PDF
merge-scripts-unfollowed = Champs renommés : les scripts de { $names } peuvent nommer l’ancien nom.
action-insert-pdf = Insérer un PDF
error-open = Impossible d’ouvrir « { $name } »
error-read-details = Lecture du document impossible
cause-unexpected = Une erreur inattendue s’est produite.
attachments-saved = Pièce jointe enregistrée : « { $name } »
error-extract-attachment = Extraction de la pièce jointe impossible
error-open-attachment = Ouverture de la pièce jointe impossible
cause-no-application = Aucune application n’est installée pour ouvrir ce type de fichier.
certified-done = Document certifié : « { $name } »
certified-done-timestamped = Document certifié et horodaté : « { $name } »
certified-done-long-term = Document certifié, avec les données de validation à long terme : « { $name } »
certified-revocation-unknown-toast = « { $name } » est certifié, mais l’état de révocation d’un certificat est inconnu.
certified-revocation-unreachable-toast = « { $name } » est certifié, mais le serveur de révocation d’un certificat est injoignable.
toast-show-folder = Afficher le dossier
error-sign-certified = Certification de « { $name } » impossible
catalog-about-name = À propos de Quorvane
catalog-language-fr = Interface en français
catalog-language-en = Interface en anglais
catalog-language-de = Interface en allemand
catalog-language-es = Interface en espagnol
catalog-language-it = Interface en italien
catalog-menu-desc = Commande des menus
catalog-scale-100 = Taille de l’interface 100 %
catalog-scale-125 = Taille de l’interface 125 %
catalog-scale-150 = Taille de l’interface 150 %
catalog-scale-175 = Taille de l’interface 175 %
catalog-scale-200 = Taille de l’interface 200 %
catalog-theme-light-syn = thème clair, mode jour, clair
catalog-theme-dark-syn = thème sombre, mode nuit, sombre
language-system = Langue du système
menu-about = À propos de { $app }
menu-quit-app = Quitter { $app }
menu-actual-size = Taille réelle
menu-back = Retour
menu-forward = Suivant
menu-clear-recent = Effacer les fichiers récents
menu-copy = Copier
menu-cut = Couper
menu-paste = Coller
menu-deselect = Désélectionner
menu-find = Rechercher…
menu-find-next = Résultat suivant
menu-find-previous = Résultat précédent
menu-find-tool = Trouver un outil…
menu-first-page = Première page
menu-last-page = Dernière page
menu-previous-page = Page précédente
menu-next-page = Page suivante
menu-go-to = Aller à
menu-go-to-page = Aller à la page…
menu-form-clear = Vider les champs
menu-form-flatten = Aplatir le formulaire
menu-reset-form = Réinitialiser le formulaire
menu-previous-field = Champ précédent
menu-next-field = Champ suivant
menu-guide = Visite guidée
menu-help = Aide
menu-help-page = Aide
menu-language = Langue
menu-mode = Tâche
menu-move-up = Déplacer vers le début
menu-move-down = Déplacer vers la fin
menu-new = Nouveau
menu-open = Ouvrir…
menu-recent = Fichiers récents
menu-next-tab = Onglet suivant
menu-previous-tab = Onglet précédent
menu-notifications = Notifications
menu-objects = Objets
menu-pages = Pages
menu-panels = Panneaux
menu-preferences = Préférences…
menu-quit = Quitter
menu-redo = Rétablir
menu-undo = Annuler
menu-report-problem = Signaler un problème…
menu-report-problem-tip = Ouvre la page d’assistance dans le navigateur
menu-reset-view-rotation = Annuler la rotation de l’affichage
menu-rotate-view-left = Tourner l’affichage à gauche
menu-save = Enregistrer
menu-save-copy = Enregistrer une copie…
menu-select-all = Tout sélectionner
menu-select-page-text = Sélectionner le texte de la page
menu-shortcuts = Raccourcis clavier
menu-theme = Thème
menu-ui-scale = Taille de l’interface
menu-ui-scale-up = Agrandir l’interface
menu-ui-scale-down = Réduire l’interface
menu-website = Site web de Quorvane
menu-whats-new = Nouveautés
menu-window = Fenêtre
menu-write-text = Écrire du texte
menu-zoom-in = Zoom avant
menu-zoom-out = Zoom arrière
menu-not-ready = Indisponible : pas encore dans cette version
mode-read = Lire
mode-edit = Modifier
mode-annotate = Commenter
mode-organize = Pages
mode-form = Remplir et signer
mode-protect = Protéger
objects-back = Mettre à l’arrière-plan
objects-front = Mettre au premier plan
objects-distribute-horizontal = Répartir horizontalement
objects-distribute-vertical = Répartir verticalement
objects-merge = Fusionner les textes
objects-split = Scinder le texte
objects-same-height = Même hauteur
objects-same-width = Même largeur
objects-same-size = Même taille
reason-quorvane = Indisponible : répondez d’abord à la question ouverte
reason-engine = Indisponible : le moteur PDF n’a pas démarré
reason-no-document = Indisponible : aucun document ouvert — ouvrez un PDF
reason-saving = Indisponible : enregistrement en cours
reason-not-modified = Indisponible : aucune modification à enregistrer
reason-nothing-to-undo = Indisponible : rien à annuler
reason-nothing-to-redo = Indisponible : rien à rétablir
reason-one-tab = Indisponible : un seul onglet ouvert
reason-gone = Indisponible : cet élément n’existe plus
sidebar-thumbnails = Vignettes
sidebar-bookmarks = Signets
sidebar-comments = Commentaires
sidebar-attachments = Pièces jointes
sidebar-results = Résultats de recherche
sidebar-signatures = Signatures
theme-system = Thème du système
theme-light = Clair
theme-dark = Sombre
view-continuous = Défilement continu
view-single = Une page à la fois
view-two = Deux pages
gpu-relaunched = Quorvane a redémarré après une erreur du moteur graphique.
gpu-relaunched-documents = Quorvane a redémarré après une erreur du moteur graphique ; vos documents ont été rouverts.
gpu-fell-back = Affichage par { $used } : { $count ->
    [one] ce moteur graphique n’a pas fonctionné
   *[other] ces moteurs graphiques n’ont pas fonctionné
} ({ $failed }).
gpu-backend-default = choix par défaut
whats-new-title = Nouveautés de Quorvane { $version }
whats-new-since = Depuis la version { $version }
whats-new-empty = Aucune nouveauté notée pour cette version.
whats-new-unreleased = Prochaine version (en préparation)
whats-new-version = Version { $version }
whats-new-version-date = Version { $version } · { $date }
whats-new-close = Fermer

# Drop target of the document area
drop-to-open = Déposez le fichier pour l'ouvrir
drop-to-choose = Déposez les fichiers : vous choisirez ensuite quoi en faire
drop-to-choose-insert = Déposez les fichiers : ouvrir, combiner ou insérer dans ce document

# A document without pages
organize-empty-title = Ce document n'a pas de page
organize-empty-text = Ajoutez une page blanche ou insérez un PDF pour continuer.
organize-insert-blank = Page blanche
length-unknown-unit = Unité inconnue dans « { $text } ».
finder-placeholder = Rechercher un outil, une commande, un réglage…
finder-none = Aucun résultat.
finder-blank = Tapez quelques mots pour trouver un outil.
finder-close = Fermer
close-several-title = Fermer plusieurs documents modifiés
close-several-text = { $count ->
    [one] Un des documents à fermer a des modifications non enregistrées.
   *[other] { $count } onglets sont à fermer, dont plusieurs avec des modifications non enregistrées.
}
close-several-review = Les passer en revue

file-dialog-save-as = Enregistrer sous
file-dialog-open = Ouvrir un document
save-replace-title = Remplacer le fichier ?
save-replace-text = « { $name } » existe déjà dans « { $folder } ». Le remplacer ?
overwrite-replace = Remplacer
redact-guard-title = Caviardages non appliqués
redact-guard-text = { $count ->
    [one] « { $name } » porte 1 marque non appliquée : le texte dessous reste lisible et copiable.
   *[other] « { $name } » porte { $count } marques non appliquées : le texte dessous reste lisible et copiable.
}
redact-guard-keep-save = Enregistrer sans appliquer…
required-title = Des champs obligatoires sont vides
required-text = { $count ->
    [one] Ce formulaire a un champ obligatoire vide :
   *[other] Ce formulaire a { $count } champs obligatoires vides :
}
required-save-anyway = Enregistrer quand même
drop-more = … et { $count } autres
xfa-hybrid-title = Les données XFA ne seront pas mises à jour
xfa-hybrid-text = Adobe Acrobat afficherait les anciennes valeurs. Retirez les données XFA pour que tous les lecteurs affichent les vôtres.
xfa-hybrid-keep = Garder les données XFA

# Status bar, page and zoom controls
status-page = Page { $page } sur { $count }
status-page-count = / { $count }
status-no-page = Aucune page
status-page-field-labels = Tapez un numéro de page ou une étiquette de page
status-page-out-of-range = { $count ->
    [one] Ce document n’a qu’une page : tapez 1.
   *[other] Tapez un numéro de page entre 1 et { $count }.
}
status-view-rotated = Affichage tourné
thumbnail-page-label = Étiquette de la page : { $label }
zoom-field = Zoom
zoom-presets = Niveaux de zoom
zoom-fit-width = Ajuster à la largeur
zoom-fit-page = Page entière

# Links
link-dialog-text = Ce lien mène à { $url }
common-open = Ouvrir
error-link-unsupported = Lien non pris en charge
cause-link-unsupported = Seuls les liens web (http, https) et les adresses électroniques (mailto) peuvent être ouverts.

# Page context menu
context-search-for = Rechercher « { $text } »
menu-extract-page = Extraire la page…
menu-delete-page = Supprimer la page

# Edit mode task panels and page layer
task-panel-leave-tool = Quitter l'outil
edit-panel-objects = Texte et objets
edit-panel-add-text = Ajouter du texte
edit-panel-links = Liens
edit-panel-find-replace = Rechercher et remplacer
edit-panel-recognise-text = Reconnaître le texte
edit-panel-show-details = Afficher les détails
edit-panel-leave-find-replace = Fermer la recherche
tool-bar-text-editing = Modification du texte en cours
objects-hint = Cliquez sur un bloc de texte ou un objet pour le modifier
edit-panel-pan-hint = Maintenez Espace pour déplacer la vue
replace-one-reason-read-only = Le document ne peut pas être modifié maintenant
replace-one-reason-none = Aucune occurrence choisie
replace-current-locked = Non modifiable
form-fields-title = Champs de formulaire
form-fields-hint = Choisissez un type de champ ou cliquez sur un champ
form-fields-hint-drawing = Tracez le champ sur la page
form-fields-hint-selection = Ctrl+clic ajoute un champ à la sélection
form-fields-name = Nom
form-fields-type = Type
form-fields-done = Terminé
edit-switch-text = Outil Modifier le texte
edit-switch-image = Outil Image, image choisie
edit-taken-text = Bloc de texte sélectionné
edit-taken-image = Image sélectionnée
redaction-kind-text = Marquer du texte
redaction-kind-area = Marquer une zone
redaction-mark-row = Page { $page }
action-text-edit = Modification du texte
error-text-edit = Le texte n'a pas pu être modifié
edit-block-apply = Appliquer

# Top bar and mode tool strip
toolbar-all-tools = Tous les outils
toolbar-all-tools-tip = Tous les outils, rangés par usage
status-saving = Enregistrement…
status-modified = Modifié
status-unsaved = Pas encore enregistré
status-saved = Enregistré
toolbar-save = Enregistrer le document
toolbar-search = Rechercher
search-hint = Rechercher dans le document
search-count = { $current } sur { $count }
search-count-only = { $count ->
    [one] { $count } résultat
   *[other] { $count } résultats
}
search-no-result = Aucun résultat
search-searching = Recherche…
search-previous = Précédent
search-next = Suivant
search-close = Fermer la recherche
toolbar-nothing-to-undo = Rien à annuler
toolbar-nothing-to-redo = Rien à rétablir
menu-undo-action = Annuler { $action }
menu-redo-action = Rétablir { $action }
toolbar-more = Plus
task-bar-more = Plus
mode-read-tip = Lire, rechercher et naviguer dans le document
mode-annotate-tip = Surligner, annoter et commenter le document
mode-form-tip = Remplir, signer et exporter un formulaire
mode-edit-tip = Modifier le texte, les images et les champs
mode-organize-tip = Réorganiser, extraire et supprimer des pages
mode-protect-tip = Caviarder, protéger et nettoyer avant de diffuser
tool-hand = Main
tool-hand-tip = Déplacer la page
tool-edit-text-tip = Sélectionner et modifier le texte et les objets
tool-find-replace = Rechercher et remplacer
tool-find-replace-entry = Rechercher et remplacer…
tool-find-replace-tip = Remplacer un texte dans tout le document
tool-prepare-form = Champs de formulaire
tool-prepare-form-tip = Créer et modifier les champs du formulaire
tool-add-text-tip = Écrire un nouveau texte sur la page
tool-insert-image-entry = Insérer une image…
tool-insert-image-tip = Placer une image sur la page
tool-links = Liens
tool-links-entry = Lien…
tool-links-tip = Créer et modifier les liens des pages
annotate-tool-select = Sélectionner
annotate-tool-select-tip = Sélectionner les annotations
annotate-tool-highlight-tip = Surligner du texte
annotate-tool-underline-tip = Souligner du texte
annotate-tool-strike-out-tip = Barrer du texte
annotate-tool-note-tip = Ajouter une note
annotate-tool-free-text-tip = Écrire dans une zone de texte
annotate-tool-callout-tip = Ajouter une bulle reliée à un point
annotate-tool-rectangle-tip = Dessiner un rectangle
annotate-tool-ellipse-tip = Dessiner une ellipse
annotate-tool-line-tip = Tracer une ligne
annotate-tool-arrow-tip = Tracer une flèche
annotate-tool-ink-tip = Dessiner à main levée
annotate-tool-stamp-tip = Apposer un tampon
annotate-tool-measure-tip = Mesurer des distances et des surfaces
annotate-tool-redact-tip = Marquer ce qui doit être caviardé
tool-group-markup = Autres outils de balisage
tool-group-text = Autres zones de texte
tool-group-shapes = Autres formes
tool-group-insert = Autres insertions
tool-group-rotate = Autres rotations
toolbar-stamp-list = Liste des tampons
tool-rotate = Pivoter à droite
tool-rotate-tip = Faire pivoter les pages choisies d'un quart de tour
tool-delete = Supprimer
tool-delete-tip = Supprimer les pages choisies
tool-duplicate = Dupliquer
tool-duplicate-tip = Dupliquer les pages choisies
tool-insert = Insérer
tool-insert-tip = Insérer une page, un PDF ou une image
tool-insert-blank = Page vierge
tool-insert-blank-tip = Insérer une page vierge
tool-insert-pdf-entry = Insérer un PDF…
tool-insert-pdf-tip = Insérer les pages d'un autre PDF
tool-extract = Extraire
tool-extract-entry = Extraire…
tool-extract-tip = Enregistrer les pages choisies dans un nouveau fichier
tool-crop = Recadrer
tool-crop-entry = Recadrer…
tool-crop-tip = Recadrer les pages visées
tool-page-labels-entry = Numérotation personnalisée…
tool-page-labels-tip = Donner aux pages leurs propres numéros
tool-fill-tip = Remplir les champs du formulaire
tool-redact-search-tip = Rechercher un texte et le marquer pour le caviardage
tool-protect-tip = Protéger le document par un mot de passe
tool-sanitize-tip = Retirer les données cachées avant de diffuser
error-details-copy-only = Les détails sont en français : copiez-les pour les joindre à un signalement.
status-recovery-failed = Copie de secours impossible ·
status-recovery-failed-tip = La copie de secours de ce document n'a pas pu être écrite ({ $reason }) : enregistrez-le pour ne rien perdre.
form-signed-kept = { $name } est signé : vos modifications sont ajoutées après la signature, qui reste valide.
form-signed-broken = { $name } est signé : enregistrer ces modifications dans le fichier rendra sa signature invalide.
form-signed-already-broken = La signature de { $name } ne sera plus valide si vous enregistrez dans le fichier.
signed-continue-copy = Enregistrer une copie
