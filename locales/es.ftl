# Idioma: español, traducido de en.ftl.
# Cada identificador existe en todos los idiomas, con las mismas variables que en fr.ftl.
# Estilo: tratamiento formal; infinitivo para las órdenes; « » sin espacios interiores.

## Ventana principal
window-no-document = Ningún documento: ejecute « quorvane ARCHIVO.pdf ».
window-documents-open = { $count ->
    [0] Ningún documento abierto
    [one] { $count } documento abierto
   *[other] { $count } documentos abiertos
}
window-document-pages = { $name }: { $pages ->
    [one] { $pages } página
   *[other] { $pages } páginas
}

## Apertura de documentos
open-file-missing = Archivo no encontrado: { $file }
open-file-folder = « { $file } » es una carpeta, no un archivo PDF.
open-file-special = « { $file } » no es un archivo normal (tubería, socket o dispositivo).
open-file-unreadable = No se puede leer « { $file } »: { $reason }
open-file-too-large = « { $file } » es demasiado grande para abrirlo.
open-not-pdf = « { $file } » no es un PDF legible.
open-password = « { $file } » está protegido con contraseña.
open-no-page = « { $file } » no tiene ninguna página.
open-engine-failure = No se puede mostrar « { $file } »: { $reason }
open-engine-missing = No se encontró el motor de representación PDF (ubicaciones probadas: { $places }).

## Línea de órdenes
cli-unknown-option = Opción desconocida: { $option }
cli-usage = Uso: quorvane [ARCHIVO.pdf ...]

## Motor gráfico
gpu-backend-auto = Automático
gpu-backend-software = Software (sin tarjeta gráfica)

## Informes y registro de sesión
report-journal-title = Registro de { $app }
report-crash-title = Informe de fallo de { $app }
report-stop-title = Informe de cierre inesperado de { $app }
report-stop-body = La sesión anterior terminó sin un cierre normal (fallo del motor PDF, cierre forzado o corte de corriente).
report-application = Aplicación: { $name }
report-system = Sistema: { $system }
report-session = Sesión: { $session }, iniciada el { $date }
report-moment = Momento: { $seconds } s tras el inicio
report-thread = Hilo: { $value }
report-panic = Error: { $value }
report-location = Ubicación: { $value }
report-trace = Pila de llamadas:
report-actions = Últimas acciones (sin el contenido de los documentos):
report-no-action = (ninguna acción registrada)
report-session-log = Registro de la sesión:
report-next-launch = Inicio siguiente: { $date }
report-action-open = abrir
report-action-new = nuevo documento
report-action-close-tab = cerrar la pestaña
report-action-quit = salir
report-action-opened = documento abierto
report-action-open-failed = apertura imposible
report-action-saved = documento guardado
report-action-save-failed = guardado imposible
report-action-save-suspended = guardado suspendido: archivo cambiado en el disco
report-action-graphics-restart = reinicio del motor gráfico
report-action-update-check = búsqueda de actualización
report-action-update-download = descarga de la actualización
report-action-update-on-close = actualización al cerrar
report-action-rollback-on-close = vuelta a la versión anterior al cerrar
report-action-office-conversion = conversión ofimática
report-action-command = comando { $name }
report-action-mode = modo { $name }
report-action-tool-searched = herramienta buscada { $name }
notice-previous-report = La sesión anterior no terminó normalmente; su informe está en «{ $file }».
notice-copy-report = Copiar el informe
notice-dismiss = Ocultar
recovery-reason-interrupted = error interno de la aplicación
recovery-found = Se ha encontrado una copia de recuperación de «{ $name }».
recovery-found-many = Se han encontrado { $count } copias de recuperación.
recovery-restore = Restaurar
recovery-untitled = documento sin título
startup-failure-title = Quorvane no pudo abrir su ventana
startup-failure-text = Ningún motor gráfico de este ordenador pudo mostrar la ventana de Quorvane. Actualice el controlador de la tarjeta gráfica y vuelva a iniciar Quorvane.
gpu-failure-tried = Motores probados: { $backends }
window-opening = Abriendo «{ $file }»…

## Buscador de herramientas: nombres, descripciones y sinónimos
menu-reduce = Reducir el tamaño
menu-tools = Herramientas
gallery-reduce-detail = Aligerar el archivo para enviarlo
menu-convert-document = Convertir el documento…
menu-file = Archivo
gallery-convert = Convertir
gallery-convert-detail = A Word, Excel, imágenes o texto
menu-combine = Combinar archivos…
gallery-combine-detail = Unir varios archivos en un PDF
menu-protect = Proteger con contraseña…
gallery-protect-detail = Cifrar y limitar los permisos
menu-ocr = Reconocer el texto (OCR)…
gallery-ocr-detail = Hacer que el texto escaneado se pueda buscar
menu-form-design = Diseñar un formulario
gallery-prepare-form = Preparar un formulario
gallery-prepare-form-detail = Crear y editar campos
menu-compare = Comparar documentos…
gallery-compare = Comparar
gallery-compare-detail = Ver las diferencias entre dos versiones
menu-decorate = Encabezados, marcas de agua y números…
gallery-decorate-detail = Encabezados, pies de página y marcas de agua
annotate-tool-redact = Censurar
gallery-redact-detail = Eliminar información definitivamente
menu-sanitize = Limpiar el documento…
gallery-sanitize-detail = Quitar los datos ocultos
sign-certified = Firmar con un certificado
gallery-sign-certified-detail = Firma electrónica con certificado
menu-accessibility = Comprobar la accesibilidad…
gallery-accessibility-detail = Comprobar que todos puedan leerlo
sidebar-layers = Capas
menu-view = Ver
sidebar-tags = Etiquetas
catalog-bates = Numeración Bates
catalog-bates-path = Herramientas › Numeración
menu-page-labels = Etiquetas de página…
menu-flatten-annotations = Acoplar las anotaciones
tool-form-flatten = Acoplar el formulario
menu-form-regenerate = Regenerar la apariencia de los campos
catalog-admin-settings = Ajustes de administración
prefs-title = Preferencias
annotate-tool-highlight = Resaltar
annotate-tool-underline = Subrayar
annotate-tool-strike-out = Tachar
annotate-tool-note = Nota
annotate-tool-free-text = Cuadro de texto
annotate-tool-callout = Llamada
annotate-tool-ink = Dibujo a mano alzada
annotate-tool-rectangle = Rectángulo
annotate-tool-ellipse = Elipse
annotate-tool-arrow = Flecha
annotate-tool-line = Línea
annotate-tool-stamp = Sello
annotate-tool-measure = Medir
menu-redact-search = Buscar y censurar…
menu-redact-apply = Aplicar las censuras
menu-edit = Edición
tool-edit-text = Editar el texto
tool-add-text = Añadir texto
menu-insert-image = Insertar una imagen…
menu-find-replace = Buscar y reemplazar…
menu-links = Enlaces…
menu-form-recognize = Reconocer los campos
tool-fill = Rellenar
menu-sign = Firmar…
menu-highlight-fields = Resaltar los campos
menu-field-names = Mostrar los nombres de los campos
menu-form-export = Exportar los datos del formulario…
menu-form-import = Importar datos de formulario…
tool-form-clear = Vaciar los campos
tool-reset-form = Restablecer el formulario
menu-form = Formulario
menu-form-merge = Combinar datos en el formulario…
menu-rotate-right = Girar a la derecha
menu-rotate-left = Girar a la izquierda
menu-delete = Eliminar las páginas
menu-duplicate = Duplicar las páginas
menu-insert-blank = Insertar una página en blanco
menu-insert-pdf = Insertar páginas de un PDF…
menu-crop = Recortar las páginas…
menu-extract = Extraer las páginas…
tool-copy = Copiar
menu-rotate-view-right = Girar la vista
menu-fit-width = Ajustar al ancho
menu-fit-page = Página completa
menu-fullscreen = Pantalla completa
menu-reading-mode = Modo lectura
prefs-dark-pages-name = Páginas oscuras
prefs-appearance-path = Preferencias › Apariencia
menu-print = Imprimir…
menu-properties = Propiedades del documento…
menu-export-images = Exportar como imágenes…
menu-add-bookmark = Añadir un marcador
menu-convert-files = Convertir archivos a PDF…
finder-all-tools = Todas las herramientas
catalog-all-tools-path = Buscador de herramientas
catalog-reduce-desc = Comprimir las imágenes y reducir el archivo
catalog-reduce-syn = comprimir, aligerar, optimizar
catalog-convert-document-desc = Guardar el PDF en otro formato
catalog-convert-document-syn = exportar, word, excel, docx, texto
catalog-combine-desc = Juntar varios documentos en uno solo
catalog-combine-syn = fusionar, unir, juntar
catalog-protect-desc = Exigir una contraseña y limitar la impresión o la copia
catalog-protect-syn = cifrar, contraseña, proteger
catalog-ocr-desc = Añadir texto que se pueda buscar a las páginas escaneadas
catalog-ocr-syn = reconocimiento, escaneo, escanear
catalog-prepare-form-desc = Colocar campos para rellenar en las páginas
catalog-prepare-form-syn = campos, crear formulario
catalog-compare-desc = Mostrar lo que cambió entre dos documentos
catalog-compare-syn = diferencias, versiones
catalog-decorate-desc = Añadir encabezados, pies de página, números y marcas de agua
catalog-decorate-syn = encabezado, pie de página, marca de agua
catalog-redact-desc = Ocultar definitivamente un texto o una zona
catalog-redact-syn = tachar, ocultar, censurar
catalog-sanitize-desc = Quitar metadatos, scripts y contenido oculto
catalog-sanitize-syn = limpiar, metadatos, privacidad
catalog-sign-certified-desc = Firmar digitalmente con su certificado
catalog-sign-certified-syn = firma digital, certificado, pades
catalog-accessibility-desc = Comprobar que el documento se lee con ayudas técnicas
catalog-accessibility-syn = lector de pantalla, pdf/ua, accesible
catalog-layers-desc = Mostrar u ocultar las capas del documento
catalog-layers-syn = capas, contenido opcional, ocg
catalog-tags-desc = Recorrer la estructura etiquetada del documento
catalog-tags-syn = estructura, etiquetas
catalog-bates-desc = Numerar seguidas las páginas de varios documentos
catalog-bates-syn = bates, numeración jurídica
catalog-page-labels-desc = Definir la numeración de páginas mostrada
catalog-page-labels-syn = numeración, números romanos
catalog-flatten-annotations-desc = Incrustar las anotaciones en las páginas
catalog-flatten-annotations-syn = acoplar, fijar
catalog-form-flatten-desc = Convertir los campos en contenido fijo
catalog-form-flatten-syn = acoplar, fijar campos
catalog-form-regenerate-desc = Volver a dibujar el aspecto de todos los campos
catalog-form-regenerate-syn = apariencias, redibujar
catalog-admin-settings-desc = Ajustes impuestos por el administrador
catalog-admin-settings-syn = administrador, política, bloqueo
catalog-highlight-desc = Resaltar texto en color
catalog-highlight-syn = marcador, fluorescente
catalog-underline-desc = Subrayar texto
catalog-underline-syn = subrayado
catalog-strike-out-desc = Tachar texto
catalog-strike-out-syn = tachado
catalog-note-desc = Añadir una nota en la página
catalog-note-syn = comentario, nota adhesiva
catalog-free-text-desc = Escribir texto directamente en la página
catalog-free-text-syn = texto libre, máquina de escribir
catalog-callout-desc = Comentar un punto con una burbuja enlazada
catalog-callout-syn = bocadillo, globo
catalog-ink-desc = Dibujar a mano alzada
catalog-ink-syn = lápiz, bolígrafo, dibujo
catalog-rectangle-desc = Dibujar un rectángulo
catalog-rectangle-syn = cuadrado, marco
catalog-ellipse-desc = Dibujar una elipse o un círculo
catalog-ellipse-syn = círculo, óvalo
catalog-arrow-desc = Dibujar una flecha
catalog-arrow-syn = puntero
catalog-line-desc = Dibujar una línea recta
catalog-line-syn = trazo, recta
catalog-stamp-desc = Poner un sello como Aprobado o Confidencial
catalog-stamp-syn = aprobado, confidencial, borrador
catalog-measure-desc = Medir distancias y superficies
catalog-measure-syn = distancia, superficie, perímetro, regla
catalog-redact-search-desc = Encontrar las palabras que censurar en todo el documento
catalog-redact-search-syn = buscar, censurar, patrón
catalog-redact-apply-desc = Eliminar definitivamente las zonas marcadas
catalog-redact-apply-syn = aplicar, censura definitiva
catalog-edit-text-desc = Corregir el texto existente de las páginas
catalog-edit-text-syn = corregir, cambiar texto
catalog-add-text-desc = Añadir un nuevo bloque de texto
catalog-add-text-syn = escribir, nuevo texto
catalog-insert-image-desc = Colocar una imagen en la página
catalog-insert-image-syn = foto, logotipo, ilustración
catalog-find-replace-desc = Reemplazar una palabra en todo el documento
catalog-find-replace-syn = reemplazar, sustituir
catalog-links-desc = Crear y editar los enlaces de las páginas
catalog-links-syn = hipervínculo, url
catalog-recognize-fields-desc = Detectar las zonas para rellenar y convertirlas en campos
catalog-recognize-fields-syn = detectar, automático, campos
catalog-fill-desc = Escribir las respuestas en los campos
catalog-fill-syn = rellenar, escribir, completar
catalog-sign-desc = Poner su firma manuscrita
catalog-sign-syn = firma, rúbrica, iniciales
catalog-highlight-fields-desc = Destacar los campos para rellenar
catalog-highlight-fields-syn = campos, resaltar
catalog-field-names-desc = Mostrar el nombre técnico de cada campo
catalog-field-names-syn = nombres, identificadores
catalog-form-export-desc = Guardar los valores introducidos en un archivo
catalog-form-export-syn = fdf, xfdf, csv, exportar
catalog-form-import-desc = Rellenar los campos desde un archivo de datos
catalog-form-import-syn = fdf, xfdf, csv, importar
catalog-form-clear-desc = Borrar los valores de todos los campos
catalog-form-clear-syn = borrar, vaciar
catalog-reset-form-desc = Restablecer los valores predeterminados de los campos
catalog-reset-form-syn = restablecer, predeterminado
catalog-form-merge-desc = Generar un documento relleno por fila de datos
catalog-form-merge-syn = combinar correspondencia, lote
catalog-rotate-desc = Girar las páginas un cuarto de vuelta a la derecha
catalog-rotate-syn = girar, rotar, derecha
catalog-rotate-left-desc = Girar las páginas un cuarto de vuelta a la izquierda
catalog-rotate-left-syn = girar, rotar, izquierda
catalog-delete-desc = Quitar las páginas elegidas
catalog-delete-syn = eliminar, quitar
catalog-duplicate-desc = Copiar a continuación las páginas elegidas
catalog-duplicate-syn = copiar, duplicar
catalog-insert-blank-desc = Añadir una página vacía
catalog-insert-blank-syn = página vacía
catalog-insert-pdf-desc = Añadir las páginas de otro documento
catalog-insert-pdf-syn = insertar, añadir páginas
catalog-crop-desc = Cortar los márgenes de las páginas
catalog-crop-syn = recortar, márgenes
catalog-extract-desc = Guardar páginas en un archivo nuevo
catalog-extract-syn = extraer, dividir
catalog-copy-desc = Copiar la selección al portapapeles
catalog-copy-syn = copiar, portapapeles
catalog-rotate-view-desc = Girar la vista sin modificar el archivo
catalog-rotate-view-syn = girar vista, orientación
catalog-fit-width-desc = Ajustar el zoom al ancho de la ventana
catalog-fit-width-syn = ancho, zoom
catalog-fit-page-desc = Ver la página entera en la ventana
catalog-fit-page-syn = página completa, zoom
catalog-fullscreen-desc = Ocupar toda la pantalla
catalog-fullscreen-syn = pantalla completa, presentación
catalog-reading-mode-desc = Leer sin barras ni paneles
catalog-reading-mode-syn = lectura, concentración
catalog-night-mode-desc = Mostrar las páginas en tonos oscuros
catalog-night-mode-syn = noche, oscuro
catalog-print-desc = Enviar el documento a una impresora
catalog-print-syn = imprimir, impresora
catalog-properties-desc = Título, autor y otros datos del archivo
catalog-properties-syn = metadatos, autor, título
catalog-export-images-desc = Guardar las páginas como imágenes
catalog-export-images-syn = png, jpeg, imágenes
catalog-add-bookmark-desc = Marcar la página mostrada en los marcadores
catalog-add-bookmark-syn = marcador, esquema
catalog-convert-files-desc = Convertir imágenes y documentos a PDF
catalog-convert-files-syn = crear pdf, imágenes a pdf
catalog-all-tools-desc = Ver la lista de todas las herramientas
catalog-all-tools-syn = herramientas, lista, todo

## Actualizaciones: causas de error
cause-update-offline = No se puede acceder al servidor de actualizaciones. Compruebe su conexión.
cause-update-not-published = No hay ninguna actualización publicada en esta dirección.
cause-update-denied = El servidor de actualizaciones deniega el acceso.
cause-update-server = El servidor de actualizaciones envió una respuesta inesperada.
cause-update-damaged = El paquete de actualización llegó dañado o incompleto.
cause-update-cancelled = La descarga se canceló.
cause-update-disk = No se pudo guardar la actualización en el disco.
cause-update-manifest-signature = El anuncio de actualización no está firmado por el editor: se ha ignorado.
cause-update-signature = El paquete recibido no corresponde a la actualización firmada: se ha rechazado.

## Actualizaciones: avisos
update-check-title = No se pudieron buscar actualizaciones
update-failed-title = No se pudo actualizar
update-retry = Reintentar
update-up-to-date = Quorvane { $version } está actualizado.
update-available = La versión { $version } de Quorvane está disponible.
update-install = Instalar
update-notes = Novedades
update-download-page = Página de descarga
update-ready = La versión { $version } está lista: reinicie para instalarla.
update-restart = Reiniciar

## Descartar los cambios en curso
operation-abandon-continue = Continuar
operation-abandon-discard = Descartar

## Page view
page-render-failed = No se puede mostrar esta página

## Pestañas de documentos y nombres de teclas
tabs-new = Nueva pestaña
tabs-compare = Comparar pestañas
tabs-list = Lista de pestañas
tabs-close-named = Cerrar { $name }
toolbar-name-modified = { $name } (modificado)
tabs-modified-entry = { $title } •
menu-context = Menú contextual
tabs-close = Cerrar pestaña
tabs-close-others = Cerrar las otras pestañas
tabs-close-right = Cerrar las pestañas de la derecha
tabs-show-in-folder = Mostrar en la carpeta
tabs-copy-path = Copiar la ruta
tabs-path-copied = Ruta de «{ $name }» copiada
prefs-scale-percent = { $percent } %
key-shift = Mayús
key-enter = Intro
key-minus = Menos
key-space = Espacio
key-comma = Coma
key-slash = Barra
key-equals = Igual
key-delete = Supr
key-escape = Esc
key-page-up = Re Pág
key-page-down = Av Pág
key-period = Punto
key-backspace = Retroceso
key-arrow-up = Flecha arriba
key-arrow-down = Flecha abajo
key-arrow-left = Flecha izquierda
key-arrow-right = Flecha derecha
key-home = Inicio
key-end = Fin

## Tabs
untitled = Sin título
engine-missing-developer = No se encuentra el motor PDF (libpdfium.so): colóquelo junto al ejecutable o indique su ubicación en PDFIUM_DYNAMIC_LIB_PATH.

## Teclas y alineación de objetos
objects-align-left = Alinear a la izquierda
objects-align-center = Centrar horizontalmente
objects-align-right = Alinear a la derecha
objects-align-top = Alinear arriba
objects-align-middle = Centrar verticalmente
objects-align-bottom = Alinear abajo

## Cambios de páginas
action-rotation = Girar páginas
action-move = Mover páginas
action-insert-blank = Insertar página en blanco
error-rotation = No se pudo girar
error-move = No se pudieron mover las páginas
error-insert = No se pudo insertar
error-undo = No se pudo deshacer
error-redo = No se pudo rehacer
error-details = Detalles
reason-restricted-assemble = El documento prohíbe modificar o ensamblar sus páginas.
action-crop = Recortar páginas
action-reset-crop = Quitar el recorte
action-insert-pages = Insertar páginas
error-crop = No se puede recortar
error-reset-crop = No se puede quitar el recorte
crop-unchanged = Las páginas ya tienen este recorte: no ha cambiado nada.
toast-cropped = { $count } páginas recortadas
toast-crop-reset = Recorte quitado de { $count } páginas
toast-undo = Deshacer
reason-restricted-modify = El documento prohíbe modificar su contenido.
recovery-failed = No se pudo escribir la copia de recuperación ({ $reason }): si el programa se detuviera bruscamente, se perderían los cambios sin guardar. Guarde el documento.

## Guardar, cerrar y salir
unsaved-title = Cambios sin guardar
unsaved-text = «{ $name }» tiene cambios que no se han guardado. ¿Desea guardarlos?
unsaved-save = Guardar
unsaved-discard = No guardar
common-cancel = Cancelar
common-ok = Aceptar
password-title = Documento protegido
password-text = «{ $name }» está protegido con una contraseña.
password-open = Abrir
password-refused = Contraseña incorrecta.
error-save = No se puede guardar
error-save-as = No se puede guardar «{ $name }»
save-retry = Reintentar
menu-save-as = Guardar como…
toast-saved = «{ $name }» guardado
toast-copy-saved = Copia guardada: «{ $name }»
error-new-document = No hay documento nuevo
cause-new-document-unavailable = Todavía no es posible crear un documento vacío.
error-annotate = No se puede modificar la anotación
cause-annotate-not-applied = El cambio no se ha aplicado al documento.

find-bar-hint = Buscar en el documento
find-bar-count = { $count ->
    [0] Sin resultados
    [one] 1 resultado
   *[other] { $count } resultados
}
find-bar-position = { $current } de { $count }
toast-text-copied = { $count ->
    [one] 1 carácter copiado
   *[other] { $count } caracteres copiados
}
copy-nothing-selected = No hay nada seleccionado para copiar.
toast-text-copy-stopped = Copia interrumpida.
toast-image-copied = Imagen copiada
toast-image-copy-failed = No se pudo copiar la imagen
reason-restricted-copy = El documento no permite copiar su texto.
# Toasts and the tab strip
toast-dismiss = Cerrar la notificación
toast-info = Información
toast-success = Éxito
toast-warning = Advertencia
error-icon = Error
error-show-folder = No se puede mostrar la carpeta «{ $folder }»
cause-show-folder = Puede que la carpeta se haya movido o eliminado.
tabs-welcome = Inicio
panel-close = Cerrar el panel
panel-fill-sign = Rellenar y firmar
inspector-name-properties = Propiedades
inspector-empty = Nada que inspeccionar por ahora.
toolbar-show-inspector = Mostrar el panel { $panel }
toolbar-hide-inspector = Ocultar el panel { $panel }
# Dropped and handed-over files; replies of the file panels
drop-skipped-unsupported = Archivos omitidos (tipo no compatible): { $names }
drop-skipped-name = «{ $name }»
drop-skipped = Archivos no insertados: { $names }.
dropped-title = Archivos soltados
dropped-text = { $count ->
    [one] ¿Qué hacer con este archivo?
   *[other] ¿Qué hacer con estos { $count } archivos?
}
dropped-text-convert = Estos archivos no son PDF: se pueden convertir a PDF.
dropped-combine = Combinar en un PDF
dropped-tabs = Abrir en pestañas
dropped-insert = Insertar en el documento
dropped-convert = Convertir a PDF
merge-scripts-unfollowed = Se renombraron campos: los scripts de { $names } pueden usar el nombre anterior.
action-insert-pdf = Insertar un PDF
error-open = No se pudo abrir «{ $name }»
error-read-details = No se pudo leer el documento
cause-unexpected = Se produjo un error inesperado.
attachments-saved = Adjunto guardado: «{ $name }»
error-extract-attachment = No se pudo extraer el adjunto
error-open-attachment = No se pudo abrir el adjunto
cause-no-application = No hay ninguna aplicación instalada para abrir este tipo de archivo.
certified-done = Documento certificado: «{ $name }»
certified-done-timestamped = Documento certificado con sello de tiempo: «{ $name }»
certified-done-long-term = Documento certificado, con datos de validación a largo plazo: «{ $name }»
certified-revocation-unknown-toast = «{ $name }» está certificado, pero el estado de revocación de un certificado es desconocido.
certified-revocation-unreachable-toast = «{ $name }» está certificado, pero no se pudo contactar con el servidor de revocación de un certificado.
toast-show-folder = Mostrar carpeta
error-sign-certified = No se pudo certificar «{ $name }»
catalog-about-name = Acerca de Quorvane
catalog-language-fr = Interfaz en francés
catalog-language-en = Interfaz en inglés
catalog-language-de = Interfaz en alemán
catalog-language-es = Interfaz en español
catalog-language-it = Interfaz en italiano
catalog-menu-desc = Orden de los menús
catalog-scale-100 = Tamaño de la interfaz 100 %
catalog-scale-125 = Tamaño de la interfaz 125 %
catalog-scale-150 = Tamaño de la interfaz 150 %
catalog-scale-175 = Tamaño de la interfaz 175 %
catalog-scale-200 = Tamaño de la interfaz 200 %
catalog-theme-light-syn = tema claro, modo día, claro
catalog-theme-dark-syn = tema oscuro, modo noche, oscuro
language-system = Idioma del sistema
menu-about = Acerca de { $app }
menu-quit-app = Salir de { $app }
menu-actual-size = Tamaño real
menu-back = Atrás
menu-forward = Adelante
menu-clear-recent = Borrar archivos recientes
menu-copy = Copiar
menu-cut = Cortar
menu-paste = Pegar
menu-deselect = Deseleccionar
menu-find = Buscar…
menu-find-next = Buscar siguiente
menu-find-previous = Buscar anterior
menu-find-tool = Buscar una herramienta…
menu-first-page = Primera página
menu-last-page = Última página
menu-previous-page = Página anterior
menu-next-page = Página siguiente
menu-go-to = Ir a
menu-go-to-page = Ir a la página…
menu-form-clear = Vaciar los campos
menu-form-flatten = Aplanar el formulario
menu-reset-form = Restablecer el formulario
menu-previous-field = Campo anterior
menu-next-field = Campo siguiente
menu-guide = Visita guiada
menu-help = Ayuda
menu-help-page = Ayuda
menu-language = Idioma
menu-mode = Tarea
menu-move-up = Mover hacia el principio
menu-move-down = Mover hacia el final
menu-new = Nuevo
menu-open = Abrir…
menu-recent = Archivos recientes
menu-next-tab = Pestaña siguiente
menu-previous-tab = Pestaña anterior
menu-notifications = Notificaciones
menu-objects = Objetos
menu-pages = Páginas
menu-panels = Paneles
menu-preferences = Preferencias…
menu-quit = Salir
menu-redo = Rehacer
menu-undo = Deshacer
menu-report-problem = Informar de un problema…
menu-report-problem-tip = Abre la página de asistencia en el navegador
menu-reset-view-rotation = Restablecer el giro de la vista
menu-rotate-view-left = Girar la vista a la izquierda
menu-save = Guardar
menu-save-copy = Guardar una copia…
menu-select-all = Seleccionar todo
menu-select-page-text = Seleccionar el texto de la página
menu-shortcuts = Atajos de teclado
menu-theme = Tema
menu-ui-scale = Tamaño de la interfaz
menu-ui-scale-up = Interfaz más grande
menu-ui-scale-down = Interfaz más pequeña
menu-website = Sitio web de Quorvane
menu-whats-new = Novedades
menu-window = Ventana
menu-write-text = Escribir texto
menu-zoom-in = Acercar
menu-zoom-out = Alejar
menu-not-ready = No disponible: aún no está en esta versión
mode-read = Leer
mode-edit = Editar
mode-annotate = Comentar
mode-organize = Páginas
mode-form = Rellenar y firmar
mode-protect = Proteger
objects-back = Enviar al fondo
objects-front = Traer al frente
objects-distribute-horizontal = Distribuir horizontalmente
objects-distribute-vertical = Distribuir verticalmente
objects-merge = Combinar los textos
objects-split = Dividir el texto
objects-same-height = Misma altura
objects-same-width = Misma anchura
objects-same-size = Mismo tamaño
reason-quorvane = No disponible: responda primero a la pregunta abierta
reason-engine = No disponible: el motor PDF no se ha iniciado
reason-no-document = No disponible: ningún documento abierto — abra un PDF
reason-saving = No disponible: guardado en curso
reason-not-modified = No disponible: ningún cambio que guardar
reason-nothing-to-undo = No disponible: nada que deshacer
reason-nothing-to-redo = No disponible: nada que rehacer
reason-one-tab = No disponible: solo hay una pestaña abierta
reason-gone = No disponible: este elemento ya no existe
sidebar-thumbnails = Miniaturas
sidebar-bookmarks = Marcadores
sidebar-comments = Comentarios
sidebar-attachments = Adjuntos
sidebar-results = Resultados de búsqueda
sidebar-signatures = Firmas
theme-system = Tema del sistema
theme-light = Claro
theme-dark = Oscuro
view-continuous = Desplazamiento continuo
view-single = Una página
view-two = Dos páginas
gpu-relaunched = Quorvane se reinició tras un error del motor gráfico.
gpu-relaunched-documents = Quorvane se reinició tras un error del motor gráfico; sus documentos se han vuelto a abrir.
gpu-fell-back = Se dibuja con { $used }: { $count ->
    [one] este motor gráfico no funcionó
   *[other] estos motores gráficos no funcionaron
} ({ $failed }).
gpu-backend-default = opción predeterminada
whats-new-title = Novedades de Quorvane { $version }
whats-new-since = Desde la versión { $version }
whats-new-empty = No hay novedades anotadas para esta versión.
whats-new-unreleased = Próxima versión (en preparación)
whats-new-version = Versión { $version }
whats-new-version-date = Versión { $version } · { $date }
whats-new-close = Cerrar

# Drop target of the document area
drop-to-open = Suelte el archivo para abrirlo
drop-to-choose = Suelte los archivos: después elegirá qué hacer con ellos
drop-to-choose-insert = Suelte los archivos: abrir, combinar o insertar en este documento

# A document without pages
organize-empty-title = Este documento no tiene páginas
organize-empty-text = Añada una página en blanco o inserte un PDF para continuar.
organize-insert-blank = Página en blanco
length-unknown-unit = Unidad desconocida en «{ $text }».
finder-placeholder = Buscar una herramienta, un comando o un ajuste…
finder-none = Sin resultados.
finder-blank = Escriba unas palabras para encontrar una herramienta.
finder-close = Cerrar
close-several-title = Cerrar varios documentos modificados
close-several-text = { $count ->
    [one] Uno de los documentos por cerrar tiene cambios sin guardar.
   *[other] Hay { $count } pestañas por cerrar, varias con cambios sin guardar.
}
close-several-review = Revisarlos

file-dialog-save-as = Guardar como
file-dialog-open = Abrir un documento
save-replace-title = ¿Reemplazar el archivo?
save-replace-text = «{ $name }» ya existe en «{ $folder }». ¿Reemplazarlo?
overwrite-replace = Reemplazar
redact-guard-title = Tachados sin aplicar
redact-guard-text = { $count ->
    [one] «{ $name }» tiene 1 marca sin aplicar: el texto de debajo sigue legible y copiable.
   *[other] «{ $name }» tiene { $count } marcas sin aplicar: el texto de debajo sigue legible y copiable.
}
redact-guard-keep-save = Guardar sin aplicar…
required-title = Hay campos obligatorios vacíos
required-text = { $count ->
    [one] Este formulario tiene un campo obligatorio vacío:
   *[other] Este formulario tiene { $count } campos obligatorios vacíos:
}
required-save-anyway = Guardar de todos modos
drop-more = … y { $count } más
xfa-hybrid-title = Los datos XFA no se actualizarán
xfa-hybrid-text = Adobe Acrobat mostraría los valores antiguos. Quite los datos XFA para que todos los lectores muestren los suyos.
xfa-hybrid-keep = Conservar los datos XFA

# Status bar, page and zoom controls
status-page = Página { $page } de { $count }
status-page-count = / { $count }
status-no-page = Sin páginas
status-page-field-labels = Escriba un número de página o una etiqueta de página
status-page-out-of-range = { $count ->
    [one] Este documento solo tiene una página: escriba 1.
   *[other] Escriba un número de página entre 1 y { $count }.
}
status-view-rotated = Vista girada
thumbnail-page-label = Etiqueta de la página: { $label }
zoom-field = Zoom
zoom-presets = Niveles de zoom
zoom-fit-width = Ajustar al ancho
zoom-fit-page = Página completa

# Links
link-dialog-text = Este enlace lleva a { $url }
common-open = Abrir
error-link-unsupported = Enlace no compatible
cause-link-unsupported = Solo se pueden abrir enlaces web (http, https) y direcciones de correo (mailto).

# Page context menu
context-search-for = Buscar «{ $text }»
menu-extract-page = Extraer la página…
menu-delete-page = Eliminar la página

# Edit mode task panels and page layer
task-panel-leave-tool = Salir de la herramienta
edit-panel-objects = Texto y objetos
edit-panel-add-text = Añadir texto
edit-panel-links = Enlaces
edit-panel-find-replace = Buscar y reemplazar
edit-panel-recognise-text = Reconocer el texto
edit-panel-show-details = Mostrar detalles
edit-panel-leave-find-replace = Cerrar buscar y reemplazar
tool-bar-text-editing = Editando texto
objects-hint = Haga clic en un bloque de texto o un objeto para modificarlo
edit-panel-pan-hint = Mantenga Espacio para mover la vista
replace-one-reason-read-only = El documento no se puede modificar ahora
replace-one-reason-none = Ninguna coincidencia elegida
replace-current-locked = No editable
form-fields-title = Campos de formulario
form-fields-hint = Elija un tipo de campo o haga clic en un campo
form-fields-hint-drawing = Dibuje el campo en la página
form-fields-hint-selection = Ctrl+clic añade un campo a la selección
form-fields-name = Nombre
form-fields-type = Tipo
form-fields-done = Hecho
edit-switch-text = Herramienta Editar texto
edit-switch-image = Herramienta Imagen, imagen elegida
edit-taken-text = Bloque de texto seleccionado
edit-taken-image = Imagen seleccionada
redaction-kind-text = Marcar texto
redaction-kind-area = Marcar una zona
redaction-mark-row = Página { $page }
action-text-edit = Edición de texto
error-text-edit = No se pudo modificar el texto
edit-block-apply = Aplicar

# Top bar and mode tool strip
toolbar-all-tools = Todas las herramientas
toolbar-all-tools-tip = Todas las herramientas, ordenadas por uso
status-saving = Guardando…
status-modified = Modificado
status-unsaved = Aún no guardado
status-saved = Guardado
toolbar-save = Guardar el documento
toolbar-search = Buscar
search-hint = Buscar en el documento
search-count = { $current } de { $count }
search-count-only = { $count ->
    [one] { $count } resultado
   *[other] { $count } resultados
}
search-no-result = Sin resultados
search-searching = Buscando…
search-previous = Anterior
search-next = Siguiente
search-close = Cerrar la búsqueda
toolbar-nothing-to-undo = Nada que deshacer
toolbar-nothing-to-redo = Nada que rehacer
menu-undo-action = Deshacer { $action }
menu-redo-action = Rehacer { $action }
toolbar-more = Más
task-bar-more = Más
mode-read-tip = Leer, buscar y navegar por el documento
mode-annotate-tip = Resaltar, anotar y comentar el documento
mode-form-tip = Rellenar, firmar y exportar un formulario
mode-edit-tip = Editar el texto, las imágenes y los campos
mode-organize-tip = Reordenar, extraer y eliminar páginas
mode-protect-tip = Tachar, proteger y limpiar antes de difundir
tool-hand = Mano
tool-hand-tip = Mover la página
tool-edit-text-tip = Seleccionar y editar texto y objetos
tool-find-replace = Buscar y reemplazar
tool-find-replace-entry = Buscar y reemplazar…
tool-find-replace-tip = Reemplazar un texto en todo el documento
tool-prepare-form = Campos de formulario
tool-prepare-form-tip = Crear y editar los campos del formulario
tool-add-text-tip = Escribir un texto nuevo en la página
tool-insert-image-entry = Insertar una imagen…
tool-insert-image-tip = Colocar una imagen en la página
tool-links = Enlaces
tool-links-entry = Enlace…
tool-links-tip = Crear y editar los enlaces de las páginas
annotate-tool-select = Seleccionar
annotate-tool-select-tip = Seleccionar anotaciones
annotate-tool-highlight-tip = Resaltar texto
annotate-tool-underline-tip = Subrayar texto
annotate-tool-strike-out-tip = Tachar texto
annotate-tool-note-tip = Añadir una nota
annotate-tool-free-text-tip = Escribir en un cuadro de texto
annotate-tool-callout-tip = Añadir una llamada que señala un punto
annotate-tool-rectangle-tip = Dibujar un rectángulo
annotate-tool-ellipse-tip = Dibujar una elipse
annotate-tool-line-tip = Trazar una línea
annotate-tool-arrow-tip = Trazar una flecha
annotate-tool-ink-tip = Dibujar a mano alzada
annotate-tool-stamp-tip = Poner un sello
annotate-tool-measure-tip = Medir distancias y superficies
annotate-tool-redact-tip = Marcar lo que se debe tachar
tool-group-markup = Más herramientas de marcado
tool-group-text = Más cuadros de texto
tool-group-shapes = Más formas
tool-group-insert = Más inserciones
tool-group-rotate = Más rotaciones
toolbar-stamp-list = Lista de sellos
tool-rotate = Girar a la derecha
tool-rotate-tip = Girar las páginas elegidas un cuarto de vuelta
tool-delete = Eliminar
tool-delete-tip = Eliminar las páginas elegidas
tool-duplicate = Duplicar
tool-duplicate-tip = Duplicar las páginas elegidas
tool-insert = Insertar
tool-insert-tip = Insertar una página, un PDF o una imagen
tool-insert-blank = Página en blanco
tool-insert-blank-tip = Insertar una página en blanco
tool-insert-pdf-entry = Insertar un PDF…
tool-insert-pdf-tip = Insertar las páginas de otro PDF
tool-extract = Extraer
tool-extract-entry = Extraer…
tool-extract-tip = Guardar las páginas elegidas en un archivo nuevo
tool-crop = Recortar
tool-crop-entry = Recortar…
tool-crop-tip = Recortar las páginas elegidas
tool-page-labels-entry = Numeración personalizada…
tool-page-labels-tip = Dar a las páginas su propia numeración
tool-fill-tip = Rellenar los campos del formulario
tool-redact-search-tip = Buscar un texto y marcarlo para tacharlo
tool-protect-tip = Proteger el documento con una contraseña
tool-sanitize-tip = Quitar los datos ocultos antes de difundir
error-details-copy-only = Los detalles están en francés: cópielos para adjuntarlos a un informe.
status-recovery-failed = Sin copia de recuperación ·
status-recovery-failed-tip = No se pudo escribir la copia de recuperación de este documento ({ $reason }): guárdelo para no perder nada.
form-signed-kept = { $name } está firmado: sus cambios se añaden después de la firma, que sigue siendo válida.
form-signed-broken = { $name } está firmado: guardar estos cambios en el archivo invalidará su firma.
form-signed-already-broken = La firma de { $name } dejará de ser válida si guarda en el archivo.
signed-continue-copy = Guardar una copia
