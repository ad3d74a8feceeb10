#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>
#include <QtGlobal>

#include <stdexcept>

// The desktop's fonts with font smoothing off and the fonts' own full hinting, as a desktop
// set so draws them: every letter in whole pixels of the text's colour. A GIF frame holds at
// most 256 colours, and the smoothed letters of the voltage label, the button and the P and N
// labels alone bring about 300 shades. While it exists, fontconfig reads a configuration of
// its own that takes the one in effect and then turns smoothing off; it must be made before
// the Qt application, which reads the fonts once.
class SharpTextFonts
{
public:
    SharpTextFonts()
    {
        QByteArray base = qgetenv("FONTCONFIG_FILE");
        if (base.isEmpty())
            base = "/etc/fonts/fonts.conf";
        if (!m_file.open())
            throw std::runtime_error("cannot write a font configuration in the temporary folder");
        m_file.write("<?xml version=\"1.0\"?>\n"
                     "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                     "<fontconfig>\n"
                     "  <include ignore_missing=\"yes\">" +
                     base.replace("&", "&amp;").replace("<", "&lt;") +
                     "</include>\n"
                     "  <match target=\"font\">\n"
                     "    <edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>\n"
                     "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
                     "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>\n"
                     "    <edit name=\"autohint\" mode=\"assign\"><bool>false</bool></edit>\n"
                     "  </match>\n"
                     "</fontconfig>\n");
        m_file.flush();
        qputenv("FONTCONFIG_FILE", QFile::encodeName(m_file.fileName()));
    }

private:
    QTemporaryFile m_file;
};
