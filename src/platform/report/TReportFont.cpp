/*
 * Turns a report font into a Qt font. The first font made registers, for the process, the
 * installed families that stand in for the desktop families the report names.
 */
#include "TReportFont.h"

#include <QStringList>

namespace {
// Windows families the report names, and where the same kind of type is found on a Linux desktop.
void InsertSubstitutions()
{
    // The static is initialised only on the first call, so later fonts skip the registration; C++
    // runs that first initialisation once, even across threads.
    static const bool done = [] {
        const auto add = [](const char* family, QStringList others) {
            QFont::insertSubstitutions(QString::fromUtf8(family), others);
        };
        add("Arial", {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
        add("MS Sans Serif", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        const QStringList cjkSerif = {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                                      QStringLiteral("WenQuanYi Micro Hei")};
        add("宋体", QStringList{QStringLiteral("SimSun")} + cjkSerif);
        add("楷体_GB2312", QStringList{QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN")} + cjkSerif);
        add("隶书", QStringList{QStringLiteral("LiSu"), QStringLiteral("AR PL UKai CN")} + cjkSerif);
        return true;
    }();
    (void)done;
}
}  // namespace

QFont TReportFont::ToQFont() const
{
    InsertSubstitutions();
    // A vertical family loses its leading "@" so that Qt looks up the plain family; this only
    // names the family, and the font is not turned here.
    QFont font(Vertical() ? family.mid(1) : family);
    // Qt's setPointSizeF ignores a size of zero or below, so such a size becomes 1 pt and does not
    // fall back to Qt's default.
    font.setPointSizeF(pointSize > 0 ? pointSize : 1.0);
    font.setBold(bold);
    return font;
}
