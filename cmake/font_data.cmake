# Published font data compiled into the engine, taken at configure time from
# the Debian packages that carry it (scripts/setup installs them):
#   the fourteen standard AFM texts and the Adobe and ITC Zapf Dingbats glyph
#   lists from libpdfbox2-java's jar, the predefined CJK CMaps from
#   poppler-data, the four base encodings of simple fonts from MuPDF's tables,
#   the built-in substitute faces from fonts-liberation2, fonts-crosextra-carlito,
#   fonts-crosextra-caladea and fonts-noto-core.
include(${CMAKE_SOURCE_DIR}/cmake/embed.cmake)

function(quorvane_embed_font_data target)
    set(dir ${CMAKE_BINARY_DIR}/font_data)
    file(MAKE_DIRECTORY ${dir})
    set(jar /usr/share/java/pdfbox2.jar)
    set(names "")
    set(files "")
    set(afm_fonts Courier Courier-Bold Courier-Oblique Courier-BoldOblique
        Helvetica Helvetica-Bold Helvetica-Oblique Helvetica-BoldOblique
        Times-Roman Times-Bold Times-Italic Times-BoldItalic Symbol ZapfDingbats)
    if(EXISTS ${jar} AND NOT EXISTS ${dir}/org/apache/pdfbox/resources/glyphlist/zapfdingbats.txt)
        file(ARCHIVE_EXTRACT INPUT ${jar} DESTINATION ${dir}
            PATTERNS org/apache/pdfbox/resources/afm/*.afm
                     org/apache/pdfbox/resources/glyphlist/glyphlist.txt
                     org/apache/pdfbox/resources/glyphlist/zapfdingbats.txt)
    endif()
    foreach(font IN LISTS afm_fonts)
        list(APPEND names afm/${font})
        list(APPEND files ${dir}/org/apache/pdfbox/resources/afm/${font}.afm)
    endforeach()
    list(APPEND names glyphlist zapfdingbats)
    list(APPEND files ${dir}/org/apache/pdfbox/resources/glyphlist/glyphlist.txt
                      ${dir}/org/apache/pdfbox/resources/glyphlist/zapfdingbats.txt)

    find_file(QUORVANE_MUPDF_ARCHIVE NAMES libmupdf.a
        PATHS /usr/lib /usr/lib/x86_64-linux-gnu /usr/lib/aarch64-linux-gnu NO_DEFAULT_PATH)
    set(tables ${dir}/encodings.txt)
    if(QUORVANE_MUPDF_ARCHIVE AND NOT EXISTS ${tables})
        execute_process(
            COMMAND ${CMAKE_C_COMPILER} ${CMAKE_SOURCE_DIR}/cmake/tools/encoding_tables.c
                    ${QUORVANE_MUPDF_ARCHIVE} -lm -o ${dir}/encoding_tables
            RESULT_VARIABLE built)
        if(built EQUAL 0)
            execute_process(COMMAND ${dir}/encoding_tables OUTPUT_FILE ${tables})
        endif()
    endif()
    list(APPEND names encodings)
    list(APPEND files ${tables})

    set(cmaps GB-EUC-H GB-EUC-V GBpc-EUC-H GBpc-EUC-V GBK-EUC-H GBK-EUC-V GBKp-EUC-H
        GBKp-EUC-V GBK2K-H GBK2K-V UniGB-UCS2-H UniGB-UCS2-V UniGB-UTF16-H UniGB-UTF16-V
        B5pc-H B5pc-V HKscs-B5-H HKscs-B5-V ETen-B5-H ETen-B5-V ETenms-B5-H ETenms-B5-V
        CNS-EUC-H CNS-EUC-V UniCNS-UCS2-H UniCNS-UCS2-V UniCNS-UTF16-H UniCNS-UTF16-V
        83pv-RKSJ-H 90ms-RKSJ-H 90ms-RKSJ-V 90msp-RKSJ-H 90msp-RKSJ-V 90pv-RKSJ-H
        Add-RKSJ-H Add-RKSJ-V EUC-H EUC-V Ext-RKSJ-H Ext-RKSJ-V H V
        UniJIS-UCS2-H UniJIS-UCS2-V UniJIS-UCS2-HW-H UniJIS-UCS2-HW-V UniJIS-UTF16-H
        UniJIS-UTF16-V KSC-EUC-H KSC-EUC-V KSCms-UHC-H KSCms-UHC-V KSCms-UHC-HW-H
        KSCms-UHC-HW-V KSCpc-EUC-H UniKS-UCS2-H UniKS-UCS2-V UniKS-UTF16-H UniKS-UTF16-V)
    foreach(cmap IN LISTS cmaps)
        set(found ${dir}/missing/${cmap})
        foreach(collection Adobe-GB1 Adobe-CNS1 Adobe-Japan1 Adobe-Korea1)
            if(EXISTS /usr/share/poppler/cMap/${collection}/${cmap})
                set(found /usr/share/poppler/cMap/${collection}/${cmap})
                break()
            endif()
        endforeach()
        list(APPEND names cmap/${cmap})
        list(APPEND files ${found})
    endforeach()

    # The 24 faces built into the program for text whose font is not embedded.
    set(faces
        liberation/LiberationSans-Regular liberation/LiberationSans-Bold
        liberation/LiberationSans-Italic liberation/LiberationSans-BoldItalic
        liberation/LiberationSerif-Regular liberation/LiberationSerif-Bold
        liberation/LiberationSerif-Italic liberation/LiberationSerif-BoldItalic
        liberation/LiberationMono-Regular liberation/LiberationMono-Bold
        liberation/LiberationMono-Italic liberation/LiberationMono-BoldItalic
        carlito/Carlito-Regular carlito/Carlito-Bold carlito/Carlito-Italic carlito/Carlito-BoldItalic
        caladea/Caladea-Regular caladea/Caladea-Bold caladea/Caladea-Italic caladea/Caladea-BoldItalic
        noto-sans/NotoSans-Regular noto-sans/NotoSans-Bold noto-sans/NotoSans-Italic
        noto-sans/NotoSans-BoldItalic)
    foreach(face IN LISTS faces)
        get_filename_component(file ${face} NAME)
        if(face MATCHES "^liberation/")
            set(path /usr/share/fonts/truetype/liberation2/${file}.ttf)
        elseif(face MATCHES "^noto-sans/")
            set(path /usr/share/fonts/truetype/noto/${file}.ttf)
        else()
            set(path /usr/share/fonts/truetype/crosextra/${file}.ttf)
        endif()
        list(APPEND names face/${face}.ttf)
        list(APPEND files ${path})
    endforeach()

    quorvane_embed_files(${target} quorvane::core::font_mapping::embedded_font_data
        ${CMAKE_CURRENT_BINARY_DIR}/embedded_font_data.cpp NAMES ${names} FILES ${files})
endfunction()
