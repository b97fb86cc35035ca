/*
 * Holds the distributor table and answers lookups on it. A code is turned into a place, a place
 * into its row, and a row into caption text or an about-box contact block through contactOf, which
 * adds the "Tel. " label. The table is built once on first use; the filled rows come first, and
 * the remaining places keep empty fields.
 */
#include "Branding.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <array>

namespace {

// Every address, number and domain here is invented; the domains use the reserved ".example"
// top-level domain so that no link can reach a real party.
const std::array<Distributor, DistributorPlaces>& table()
{
    // Places not named in the initializer are value-initialized, so all their fields are empty
    // texts and distributorAt treats them as unused.
    static const std::array<Distributor, DistributorPlaces> rows = {{
        {QStringLiteral("vd"), QStringLiteral("KORVA"), QStringLiteral("Vondral Tech GmbH"),
         QStringLiteral("Vondral"), QStringLiteral("Vondral_Technology_Logo.png"),
         QStringLiteral("+49 4471 555 0120"), QStringLiteral("Am Wiegeplatz 7"),
         QStringLiteral("49377 Lindenhof"), QStringLiteral("Deutschland"),
         QStringLiteral("info@vondral-tech.example"), QStringLiteral("www.vondral-tech.example"),
         QStringLiteral("Entwickelt und vertrieben von Vondral Tech GmbH")},
        {QStringLiteral("zl"), QStringLiteral("Zelmorascale"), QStringLiteral("Zelmora Trading Company"),
         QStringLiteral("Zelmora"), QStringLiteral("Zelmora_Logo.bmp"), QStringLiteral("+60 3 5550 1842"),
         QStringLiteral("18 Harbour Road"), QStringLiteral("40210 Port Aldren"), QStringLiteral("Malaysia"),
         QStringLiteral("sales@zelmora-trading.example"), QStringLiteral("www.zelmora-trading.example"),
         QStringLiteral("Vertrieben von Zelmora Trading Company")},
        {QStringLiteral("bv"), QStringLiteral("Brantoscale 2"), QStringLiteral("Brantova AG"),
         QStringLiteral("Brantova"), QStringLiteral("Brantova_Logo.png"), QStringLiteral("+41 41 555 27 80"),
         QStringLiteral("Gewerbering 3"), QStringLiteral("6330 Brantwil"), QStringLiteral("Schweiz"),
         QStringLiteral("service@brantova.example"), QStringLiteral("www.brantova.example"),
         QStringLiteral("Vertrieben von Brantova AG")},
        {QStringLiteral("oska"), QStringLiteral("KORVA"), QStringLiteral("Oskavel Machinery"),
         QStringLiteral("OskavelMachinery"), QStringLiteral("Oskavel_Machinery_Logo.png"),
         QStringLiteral("+44 1865 555 0193"), QStringLiteral("42 Mill Lane"),
         QStringLiteral("Oskavel OX9 4ZZ"), QStringLiteral("United Kingdom"),
         QStringLiteral("office@oskavel-machinery.example"), QStringLiteral("www.oskavel-machinery.example"),
         QStringLiteral("Vertrieben von Oskavel Machinery")},
    }};
    return rows;
}

AboutContact contactOf(const Distributor& d)
{
    // The phone gets the "Tel. " label the about box shows, and the other fields are copied as
    // they are; the scale name and logo fields have no place in the block.
    return {
        .company = d.company,
        .street = d.street,
        .town = d.town,
        .country = d.country,
        .phone = QStringLiteral("Tel. ") + d.phone,
        .email = d.email,
        .web = d.web,
        .closingLine = d.closingLine,
    };
}

} // namespace

int CheckDistributor(const QString& s)
{
    // Searches linearly from place 0, and the first match wins, so a duplicate code further on is
    // never found. A code that matches nothing gives 0, the same as the first row's own code.
    for (int i = 0; i < DistributorPlaces; ++i) {
        if (table()[i].code == s)
            return i;
    }
    return 0;
}

std::optional<Distributor> distributorAt(int number)
{
    // The range is tested first so the empty-code test never indexes outside the table.
    if (number < 0 || number >= DistributorPlaces || table()[number].code.isEmpty())
        return std::nullopt;
    return table()[number];
}

QString brandedCaption(const Distributor& d, const QDate& programDate)
{
    // Two blanks separate the company from "Tel.", unlike the single blanks elsewhere in the
    // caption.
    return d.scaleName + QStringLiteral(" - ") + QLocale().toString(programDate, QLocale::ShortFormat) +
           QStringLiteral(" ") + d.company + QStringLiteral("  Tel. ") + d.phone;
}

QDate programFileDate()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
}

std::optional<AboutContact> aboutContact(const QString& DistributorCode)
{
    // "ox" is answered before any table search, with a blank block whose phone still reads "Tel.".
    if (DistributorCode == QStringLiteral("ox")) {
        AboutContact blank;
        blank.phone = QStringLiteral("Tel.");
        return blank;
    }
    // Only these three codes reach the table; each returns the row that CheckDistributor finds for
    // it.
    for (const char* code : {"vd", "bv", "zl"}) {
        if (DistributorCode == QLatin1String(code))
            return contactOf(table()[CheckDistributor(DistributorCode)]);
    }
    return std::nullopt;
}

AboutContact designTimeAboutContact()
{
    return contactOf(table()[0]);
}
