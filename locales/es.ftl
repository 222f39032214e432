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
