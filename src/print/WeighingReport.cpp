/*
 * Lays the weighing report out in the page store: WiegeberichtDrucken installs the built-in
 * pictures, clears page 1 and sets the page count from the row count. It then writes the header,
 * the statistics block, the histogram with its arrows and the table of weighings. PrintData reads
 * the series' measurements into four column groups per page and calls nextPage, which repeats
 * header and statistics, whenever a page is full. The header layout is read into m_head and the
 * wrapped distributor address into m_addressLines once per report, and m_store.seite is both the
 * page being written and the returned page count.
 */
#include "WeighingReport.h"

#include "BuiltInPictures.h"
#include "Letterhead.h"
#include "PageRenderer.h"
#include "PageStore.h"
#include "PicturePool.h"
#include "ReportStatisticsRows.h"
#include "core/Branding.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "stats/SeriesBrowser.h"

#include <QFontMetrics>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {

const QString arial = QStringLiteral("Arial");
const QString left = QStringLiteral("L");
const QColor blue(0, 0, 255);
constexpr int Bold = 1;
constexpr int Underline = 4;

// The first page holds four groups of 25 rows and each later page four groups of 40.
constexpr int FirstPageRows = 100;
// The distributor's web address keeps inside the header frame (right edge 653).
constexpr int FrameInside = 649;
// The vertical distance between wrapped address lines.
constexpr int AddressLineHeight = 10;
constexpr int PageRows = 160;

// "hh:nn:ss" of a stored date-time. The stored form is cut as it stands: parsing every row's
// date-time would take longer than building the rest of the report.
QString timeOfDay(const QVariant& value)
{
    const QString text = value.toString();
    // Text of the form yyyy-MM-dd hh:mm:ss yields its hh:mm:ss part; any other form goes through
    // dateTimeFromSql.
    if (text.size() >= 19 && text[13] == u':' && text[16] == u':')
        return text.mid(11, 8);
    return dateTimeFromSql(value).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

WeighingReport::WeighingReport(Tdm& dm, PageStore& store, PicturePool& pictures, ReportInputs inputs)
    : m_dm(dm), m_store(store), m_pictures(pictures), m_inputs(std::move(inputs)),
      m_Druckzeitpunkt(formatPrintTime(m_inputs.printTime))
{
}

int WeighingReport::pageCount(int Anzahl)
{
    // One page holds up to 100 rows, then one more page is added per started 160. So 101 rows give
    // (1 + 159) / 160 + 1 = 2 pages, 260 give 2, and 261 give 3.
    return Anzahl <= FirstPageRows ? 1 : (Anzahl - FirstPageRows + PageRows - 1) / PageRows + 1;
}

QString WeighingReport::formatPrintTime(const QDateTime& time)
{
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // The time-zone part is removed: a run of t, with optional brackets and the spaces before it.
    // "HH:mm:ss t" becomes "HH:mm:ss".
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?")));
    return locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(time.time(), timeFormat.trimmed());
}

QString WeighingReport::tr(const QString& text) const
{
    return m_dm.Translator1.Uebersetzen(text);
}

void WeighingReport::log(const QString& line) const
{
    m_dm.Protokoll1.Schreiben(line);
}

int WeighingReport::WiegeberichtDrucken()
{
    BuiltInPictures::install(m_pictures, m_dm.home().folder());
    m_store.clearPage(1);
    m_store.ausrichtung = QStringLiteral("Hoch");
    m_store.seite = 1;
    // max is set from the row count before any page is written; PrintData fills in pages up to it.
    m_store.max = pageCount(m_inputs.selection.DatenbankData.Anzahl);
    PrintHead();
    Printstats();
    Printhisto();
    PrintData(m_inputs.seriesId);
    return m_store.seite;
}

WeighingReport::Head WeighingReport::readHead()
{
    const Settings settings = m_dm.settings();
    Head head;
    // A configured logo picks the header by its shape. A wide one uses the box ending at x 207 and
    // moves the letterhead lines to x 215, a tall one a box reaching y 120, anything else the
    // square. Without a file only four distributor codes get a picture, and the others keep the
    // Head defaults.
    head.lines = Letterhead::reportLines(settings.file());
    const QString png = Letterhead::logoFile(settings.file(), m_dm.home().folder());
    const QString& code = m_inputs.selection.DistributorCode;
    const QRect square(QPoint(57, 30), QPoint(132, 105));
    if (!png.isEmpty()) {
        // A file that is missing or no picture loads nothing: picture 7 keeps what it holds, the
        // built-in emblem or a logo loaded earlier in this run, and its shape decides the header.
        const QImage logo(png);
        if (!logo.isNull())
            m_pictures.setImage(PicturePool::LogoSquare, logo);
        // The shape is read back from the pool, not from logo, so a failed load still chooses by
        // the picture kept there.
        const QSize shape = m_pictures.image(PicturePool::LogoSquare).size();
        if (shape.width() > shape.height()) {
            if (!logo.isNull())
                m_pictures.setImage(PicturePool::LogoWide, logo);
            head.picture = PicturePool::LogoWide;
            head.box = QRect(QPoint(57, 30), QPoint(207, 105));
            head.linesX = 215;
        } else if (shape.height() > shape.width()) {
            if (!logo.isNull())
                m_pictures.setImage(PicturePool::LogoTall, logo);
            head.picture = PicturePool::LogoTall;
            head.box = QRect(QPoint(57, 30), QPoint(132, 120));
        } else {
            head.picture = PicturePool::LogoSquare;
            head.box = square;
        }
    } else if (code == QStringLiteral("vd") || code == QStringLiteral("zl")) {
        // These two codes print the product photo and blue letterhead lines.
        head.picture = PicturePool::ProductPhoto;
        head.box = square;
        head.colour = blue;
    } else if (code == QStringLiteral("bv") || code == QStringLiteral("oska")) {
        head.picture = PicturePool::LogoSquareAgain;
        head.box = square;
    }
    return head;
}

void WeighingReport::PrintHead()
{
    if (!m_head)
        m_head = readHead();
    const int seite = m_store.seite;
    m_store.PrintRectangle(seite, 47, 15, 653, 150, Qt::white, Qt::black, 0);
    m_store.Printtext(seite, 350, 100, 16, Underline, arial,
                      m_inputs.selection.ScaleName + QStringLiteral(" - ") + tr(QStringLiteral("Auswertung")),
                      QStringLiteral("Z"), Qt::black);
    // 0 means no picture.
    if (m_head->picture != 0) {
        const QRect& b = m_head->box;
        m_store.Logo(seite, m_head->picture, b.left(), b.top(), b.right(), b.bottom());
    }
    const std::array<int, Letterhead::Lines> lineY{36, 51, 68, 83};
    // value(i) gives an empty text when the letterhead has fewer lines.
    for (int i = 0; i < Letterhead::Lines; ++i)
        m_store.Printtext(seite, m_head->linesX, lineY[i], 11, 0, arial, m_head->lines.value(i), left,
                          m_head->colour);
    m_store.Printtext(seite, 350, 130, 10, 0, arial,
                      tr(QStringLiteral("Druckdatum")) + QStringLiteral(":  ") + m_Druckzeitpunkt,
                      QStringLiteral("Z"), Qt::black);
    m_store.Printtext(seite, 640, 130, 10, 0, arial,
                      tr(QStringLiteral("Seite")) + QStringLiteral(" %1 / <max>").arg(seite),
                      QStringLiteral("R"), Qt::black);
    distributorMark();
}

void WeighingReport::distributorMark()
{
    const int seite = m_store.seite;
    const QString& code = m_inputs.selection.DistributorCode;
    // Unknown codes find the maker's row; so does an empty code (settings.ini's "distributor=" with
    // nothing after it), which finds an empty place. The mark is narrow: the address goes without
    // "www.".
    std::optional<Distributor> distributor = distributorAt(CheckDistributor(code));
    // A code with no row of its own falls back to row 0, and with neither the address is empty.
    if (!distributor)
        distributor = distributorAt(0);
    QString web = distributor ? distributor->web : QString();
    if (web.startsWith(QStringLiteral("www.")))
        web.remove(0, 4);
    const auto address = [&](int webX, int webY, const QColor& colour) {
        // Every page carries the same mark; measuring its address once is enough.
        if (!m_addressLines)
            m_addressLines = addressLines(web, FrameInside - webX);
        const QStringList& lines = *m_addressLines;
        for (int i = 0; i < lines.size(); ++i)
            m_store.Printtext(seite, webX, webY + AddressLineHeight * i, 7, 0, arial, lines[i], left, colour);
    };
    const auto mark = [&](int picture, int bottom, int webX, int webY, const QColor& colour) {
        m_store.Logo(seite, picture, 550, 20, 640, bottom);
        address(webX, webY, colour);
    };
    // These three codes print their own picture with the address at y 110; every other code prints
    // the maker's emblem with the address from y 84.
    if (code == QStringLiteral("zl")) {
        mark(PicturePool::SecondDistributor, 132, 540, 110, blue);
    } else if (code == QStringLiteral("bv")) {
        mark(PicturePool::ThirdDistributor, 112, 560, 110, Qt::black);
    } else if (code == QStringLiteral("oska")) {
        mark(PicturePool::FourthDistributor, 112, 565, 110, blue);
    } else {
        m_store.Logo(seite, PicturePool::MakerEmblem, 573, 30, 627, 84);
        address(560, 84, blue);
    }
}

QStringList WeighingReport::addressLines(const QString& web, int room)
{
    // Measured as the preview draws it, where texts are largest relative to the page.
    const PicturePool none;
    // A renderer with an empty picture pool is enough to get the font.
    const QFontMetrics metrics(PageRenderer(none).font(arial, 7, 0));
    QStringList lines;
    QString rest = web;
    // Each pass cuts off the longest fitting start, so "abc-def.gh", if too wide, is cut before
    // the dot or after the hyphen, whichever longer start fits.
    while (metrics.horizontalAdvance(rest) > room) {
        // The longest start that fits and ends before a dot or after a hyphen.
        qsizetype cut = -1;
        // Starting at 1 means a cut never leaves an empty line.
        for (qsizetype i = 1; i < rest.size(); ++i) {
            const bool breakable = rest[i] == u'.' || rest[i - 1] == u'-';
            if (breakable && metrics.horizontalAdvance(rest.left(i)) <= room)
                cut = i;
        }
        if (cut < 0)
            break; // nothing shorter to offer: the address stays whole
        lines.append(rest.left(cut));
        rest = rest.mid(cut);
    }
    lines.append(rest);
    return lines;
}

void WeighingReport::Printstats()
{
    SelectionState& s = m_inputs.selection;
    // testseriesdata runs before the rows are built from s, so the rows take whatever it leaves in
    // the selection.
    SeriesBrowser(m_dm, s).testseriesdata(m_inputs.seriesId);
    const int seite = m_store.seite;
    m_store.PrintRectangle(seite, 47, 160, 652, 212, Qt::white, Qt::black, 0);
    const QString date = QLocale().toString(s.DatenbankData.date.date(), QLocale::ShortFormat);
    ReportStatisticsRows rows(
        m_store, seite, [this](const QString& text) { return tr(text); },
        {s.DatenbankData.sn, s.DatenbankData.house, s.DatenbankData.Anzahl, s.statistics, s.unit.WeightUnit});
    // Language index 0 uses the 9 pt Chinese layout, 1 the German, 3 the Russian, and any other
    // the English.
    switch (s.LanguageIndex) {
    case 0:
        rows.PrintCH(date, 47, 165, 5, 20, 9);
        break;
    case 1:
        rows.PrintGER(date, 47, 165, 5, 20, 8);
        break;
    case 3:
        rows.PrintRU(date, 47, 165, 5, 20, 8);
        break;
    default:
        rows.PrintEN(date, 47, 165, 5, 20, 8);
    }
    log(QStringLiteral("Drucken:%1 Statistikdaten").arg(seite));
}

void WeighingReport::Printhisto()
{
    // The chart itself is read from its source when the page is drawn.
    const int seite = m_store.seite;
    m_store.Logo(seite, PicturePool::Histogram, 48, 230, 651, 460);
    // The arrows are printed only when the inputs ask for them.
    if (m_inputs.leftArrow)
        m_store.Logo(seite, PicturePool::LeftArrow, 48, 215, 88, 237);
    if (m_inputs.rightArrow)
        m_store.Logo(seite, PicturePool::RightArrow, 611, 215, 651, 237);
}

void WeighingReport::nextPage()
{
    m_store.ausrichtung = QStringLiteral("Hoch");
    // The page number advances before its page is cleared and written; PrintData continues the
    // table below the repeated header and statistics.
    ++m_store.seite;
    m_store.clearPage(m_store.seite);
    PrintHead();
    Printstats();
    log(QStringLiteral("Drucken%1: Nächste Seite 0").arg(m_store.seite));
}

void WeighingReport::PrintData(int t)
{
    const SelectionState& s = m_inputs.selection;
    const bool chinese = s.LanguageIndex == 0;
    const bool russian = s.LanguageIndex == 3;
    // The Russian report writes its own unit word; every other language uses the stored unit as it
    // is.
    const QString unit = russian ? ReportStatisticsRows::russianUnit(s.unit.WeightUnit) : s.unit.WeightUnit;
    const int Anzahl = s.DatenbankData.Anzahl;
    // Rows in the order they were stored, which is the order the scale weighed them.
    QSqlQuery q =
        runSql(m_dm.con(),
               {QStringLiteral("Select m.number as num, m.value* :f as valu ,m.timestamp as date from "
                               "measurements m"),
                QStringLiteral("Where m.testseries_id  = :t"), QStringLiteral("Order by m._id")},
               {{QStringLiteral(":f"), s.unit.UnitFactor}, {QStringLiteral(":t"), t}});
    const QString nr = tr(QStringLiteral("Nr"));
    const QString zeit = tr(QStringLiteral("Zeit"));
    const QString gewicht = tr(QStringLiteral("Gw.")) + QLatin1Char('[') + unit + QLatin1Char(']');
    // Russian weights end at x 172 instead of 179.
    const int weightRight = russian ? 172 : 179;
    // The header rule of each group on the first page; later pages use 47 to 187 shifted by the
    // group's 155.
    const std::array<std::pair<int, int>, 4> firstPageLines{{{49, 189}, {204, 344}, {357, 497}, {512, 652}}};

    bool firstPage = true;
    std::array<int, 4> rowY;
    std::array<bool, 4> headerPending;
    // Rows start at y 500 on the first page, below the histogram.
    rowY.fill(500);
    headerPending.fill(true);
    int onPage = 0;
    int position = 0;
    while (q.next()) {
        const int seite = m_store.seite;
        ++position;
        ++onPage;
        // Rows beyond a page's capacity only come with a bird count below the row count; they
        // stay in the last group rather than leave the page's groups.
        const int k = std::min((onPage - 1) / (firstPage ? 25 : 40), 3);
        const int dx = 155 * k;
        // A group's header and rule are written just before its first row, so a short page prints
        // no empty group headers.
        if (headerPending[k]) {
            const int headerY = firstPage ? 475 : 220;
            const int style = chinese ? 0 : Bold;
            m_store.Printtext(seite, 57 + dx, headerY, 9, style, arial, nr, left, Qt::black);
            m_store.Printtext(seite, 87 + dx, headerY, 9, style, arial, zeit, left, Qt::black);
            m_store.Printtext(seite, 142 + dx, headerY, 9, style, arial, gewicht, left, Qt::black);
            const auto [x1, x2] = firstPage ? firstPageLines[k] : std::pair(47 + dx, 187 + dx);
            m_store.PrintLine(seite, x1, headerY + 20, x2, headerY + 20, 1);
            headerPending[k] = false;
        }
        const QString time = timeOfDay(q.value(2));
        m_store.Printtext(seite, 57 + dx, rowY[k], 8, 0, arial, QString::number(position), left, Qt::black);
        m_store.Printtext(seite, 87 + dx, rowY[k], 8, 0, arial, time, left, Qt::black);
        m_store.Printtext(seite, weightRight + dx, rowY[k], 8, 0, arial,
                          Floatformatierung(q.value(1).toDouble(), unit), QStringLiteral("R"), Qt::black);
        // Both kinds of page end at y 925: 500 + 25·17 and 245 + 40·17.
        rowY[k] += 17;
        log(QLatin1String("Drucken") + QString::number(seite) + QLatin1String(": Daten ") +
            QString::number(onPage) + QLatin1String(" xKor142 yKor") + QString::number(rowY[k]));
        // A page counts as full only when more rows are expected: the first at its 100th row when
        // Anzahl exceeds 100, and page n at its 160th row while the (n − 1)·160 rows on pages 2 to
        // n are fewer than Anzahl − 100. With Anzahl 260, page 2 never opens a third page.
        const bool full = firstPage ? onPage == FirstPageRows && Anzahl > FirstPageRows
                                    : onPage == PageRows && (seite - 1) * PageRows < Anzahl - FirstPageRows;
        if (full) {
            nextPage();
            firstPage = false;
            // Later pages start their rows at y 245, below the repeated statistics.
            rowY.fill(245);
            headerPending.fill(true);
            onPage = 0;
        }
    }
    // Birds weighed several at a time count more than their rows: the pages the header promises
    // ("n / max") exist even when the rows end earlier.
    while (m_store.seite < std::min(m_store.max, PageStore::MaxPages))
        nextPage();
    log(QStringLiteral("Drucken%1: Done ").arg(m_store.seite));
}
