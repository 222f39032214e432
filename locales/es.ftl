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
