/*
 * Shows the grading of one class and lets the user add scans, decide doubtful marks and export
 * scores. New scans, a decision or a batch folder take the same path: m_session is changed, Save
 * writes it, and Refresh rebuilds m_marks and the widgets from the new result. m_marks holds
 * indexes into that result, so it must be rebuilt whenever the result changes, and m_nReview is an
 * index into m_marks. ShowStudent picks the page for CGradedPageView; ShowReview adds the text,
 * crop and choice buttons of one mark. Buttons, bubble clicks and keys all end in Decide.
 */
#include "ui/grading/CGradingWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/common/CSafeFileWriter.h"
#include "core/common/Cp1252.h"
#include "core/common/FileUtil.h"
#include "core/common/IPrompter.h"
#include "core/grading/CParallelReader.h"
#include "core/grading/GradingReports.h"
#include "core/grading/ItemAnalysis.h"
#include "core/testindex/CQdIdxDoc.h"
#include "qtscan/CScanFile.h"
#include "ui/framework/CWaitCursor.h"
#include "ui/framework/IFileChooser.h"
#include "ui/grading/CGradedPageView.h"
#include "ui/grading/CItemAnalysisView.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The outlines and what they mean, for the top of the page.
QLabel* Legend(QWidget* parent)
{
    using L = QuestionGrade::Look;
    const std::pair<L, const char*> looks[] = {{L::Right, "right"}, {L::Wrong, "wrong"}, {L::Blank, "blank"},
                                               {L::Unsure, "unsure"}, {L::Multiple, "multiple"}};
    // Five entries of 86 pixels fill the 430: the outlines are centred at x = 14, 100, 186, 272
    // and 358.
    QPixmap pixmap(430, 26);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    double x = 14;
    for (const auto& [look, text] : looks) {
        DrawLook(painter, look, QPointF(x, 13), 6);
        // DrawLook leaves its own coloured pen in the painter, so black is set again for each
        // text.
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + 13, 0, 70, 26), Qt::AlignVCenter, QString::fromLatin1(text));
        x += 86;
    }
    // Painting must end before the label takes its copy of the pixmap.
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    return label;
}

QImage ToQImage(const GreyImage& grey)
{
    QImage image(grey.nWidth, grey.nHeight, QImage::Format_Grayscale8);
    // Copied row by row because QImage pads each row to a multiple of 4 bytes while the grey
    // pixels are packed. At a width of 1001, row 2 starts at 2002 in the source but at byte 2008
    // in the QImage.
    for (int y = 0; y < grey.nHeight; ++y)
        std::copy_n(grey.pixels.begin() + static_cast<std::ptrdiff_t>(y) * grey.nWidth, grey.nWidth, image.scanLine(y));
    return image;
}

// "DIR/NAME-grading.json.bad", or .bad2 and on when taken.
std::string FreeBadName(const std::string& path)
{
    std::string name = path + ".bad";
    for (int n = 2; FileUtil::Exists(name); ++n) name = path + ".bad" + std::to_string(n);
    return name;
}

} // namespace

CGradingWindow::CGradingWindow(IFileChooser& chooser, QWidget* parent) : QWidget(parent, Qt::Window), m_chooser(chooser)
{
    setObjectName(QStringLiteral("gradingWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The window itself takes the focus, and the buttons, tables and tabs made here refuse it.
    // Otherwise arrows and letters would go to a child widget and not reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    resize(1180, 780);

    auto* scans = new QPushButton(tr("Add &Scans..."), this);
    auto* folder = new QPushButton(tr("&Batch Folder..."), this);
    m_pExport = new QToolButton(this);
    m_pExport->setText(tr("&Export Scores..."));
    m_pExport->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_pExport);
    menu->addAction(tr("Scores (CSV)..."), this, [this] { OnExport(false); });
    menu->addAction(tr("Moodle Gradebook (CSV)..."), this, [this] { OnExport(true); });
    m_pExport->setMenu(menu);
    for (QWidget* w : std::initializer_list<QWidget*>{scans, folder, m_pExport}) w->setFocusPolicy(Qt::NoFocus);
    connect(scans, &QPushButton::clicked, this, &CGradingWindow::OnAddScans);
    connect(folder, &QPushButton::clicked, this, &CGradingWindow::OnBatchFolder);
    auto* tools = new QHBoxLayout;
    tools->addWidget(scans);
    tools->addWidget(folder);
    tools->addWidget(m_pExport);
    tools->addStretch();

    m_pStudents = new QTableWidget(0, 4, this);
    m_pStudents->setObjectName(QStringLiteral("students"));
    m_pStudents->setHorizontalHeaderLabels({tr("Student"), tr("Version"), tr("Score"), tr("Review")});
    m_pStudents->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pStudents->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pStudents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pStudents->setFocusPolicy(Qt::NoFocus);
    m_pStudents->verticalHeader()->hide();
    // ShowStudent stores the row in m_nStudent before it selects the cell, so this test ignores a
    // row that is already shown.
    connect(m_pStudents, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row != m_nStudent) ShowStudent(row);
    });
    m_pProblems = new QListWidget(this);
    m_pProblems->setObjectName(QStringLiteral("problems"));
    m_pProblems->setFocusPolicy(Qt::NoFocus);
    auto* left = new QSplitter(Qt::Vertical);
    left->addWidget(m_pStudents);
    left->addWidget(m_pProblems);
    left->setSizes({560, 160});

    m_pPage = new CGradedPageView(this);
    connect(m_pPage, &CGradedPageView::BubbleClicked, this, &CGradingWindow::OnBubbleClicked);
    auto* pageBox = new QWidget;
    auto* pageLayout = new QVBoxLayout(pageBox);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(Legend(pageBox));
    pageLayout->addWidget(m_pPage, 1);

    auto* review = new QGroupBox(tr("Review"));
    m_pReviewText = new QLabel(review);
    m_pReviewText->setObjectName(QStringLiteral("reviewText"));
    m_pReviewText->setWordWrap(true);
    m_pCrop = new QLabel(review);
    m_pCrop->setObjectName(QStringLiteral("reviewCrop"));
    m_pCrop->setMinimumHeight(60);
    // Stays empty until ShowReview fills it with buttons; reviewLayout takes ownership of it
    // below.
    m_pChoiceRow = new QHBoxLayout;
    auto* prev = new QPushButton(tr("< Previous"), review);
    auto* next = new QPushButton(tr("Next >"), review);
    for (QPushButton* b : {prev, next}) b->setFocusPolicy(Qt::NoFocus);
    connect(prev, &QPushButton::clicked, this, [this] { NextMark(-1); });
    connect(next, &QPushButton::clicked, this, [this] { NextMark(1); });
    auto* walk = new QHBoxLayout;
    walk->addWidget(prev);
    walk->addWidget(next);
    auto* keys = new QLabel(tr("Click the bubble that counts, or press its letter or points; "
                               "Delete: none counts; arrows: previous and next."),
                            review);
    keys->setWordWrap(true);
    auto* reviewLayout = new QVBoxLayout(review);
    reviewLayout->addWidget(m_pReviewText);
    reviewLayout->addWidget(m_pCrop);
    reviewLayout->addLayout(m_pChoiceRow);
    reviewLayout->addLayout(walk);
    reviewLayout->addWidget(keys);
    reviewLayout->addStretch();

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(left);
    split->addWidget(pageBox);
    split->addWidget(review);
    split->setSizes({330, 560, 370});

    m_pAnalysis = new CItemAnalysisView(this);
    m_pTabs = new QTabWidget(this);
    m_pTabs->setFocusPolicy(Qt::NoFocus);
    m_pTabs->addTab(split, tr("Students"));
    m_pTabs->addTab(m_pAnalysis, tr("Item Analysis"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_pTabs);
}

CGradingWindow::~CGradingWindow() = default;

CGradingWindow* CGradingWindow::Start(const CQdIdxDoc& doc, const SheetOptions& options, double pageWidth,
                                      double pageHeight, IFileChooser& chooser, QWidget* parent)
{
    const std::string path = GradingFileOf(doc.GetPathName());
    GradingFile file;
    // These values describe a new grading and are used as they stand when no file exists at that
    // path.
    file.tests = {doc.GetPathName()};
    file.options = options;
    file.dPageWidth = pageWidth;
    file.dPageHeight = pageHeight;
    std::string error;
    if (FileUtil::Exists(path) && !LoadGradingFile(path, file, error)) {
        // Kept aside before anything can be written over it.
        const std::string kept = FreeBadName(path);
        std::string why;
        // If either step fails, Start gives up and leaves the unusable file where it is, since
        // going on would let the next Save write over the only copy.
        if (!CSafeFileWriter::Write(kept, std::string(), &why) ||
            CSafeFileWriter::CopyEx(path, kept, &why) != CSafeFileWriter::Result::Ok) {
            QdMessage(error + "\n\nUnable to keep it aside as " + kept + ": " + why, MsgIcon::Stop);
            return nullptr;
        }
        QdMessage(error + "\n\nIt is kept as " + kept + "; a new grading starts.", MsgIcon::Exclamation);
        // Built afresh, so nothing that the failed load may have put into the struct gets into the
        // new grading. The initialisers follow the order of the fields in GradingFile.
        file = GradingFile{{doc.GetPathName()}, pageWidth, pageHeight, options, {}, {}, {}};
    }
    auto* window = new CGradingWindow(chooser, parent);
    window->SetGradeItem(Q(Cp1252::ToUtf8(doc.GetTestTitle())));
    window->setWindowTitle(tr("Grading - %1").arg(Q(Cp1252::ToUtf8(doc.GetTestTitle()))));
    if (!window->Open(path, std::move(file))) {
        // WA_DeleteOnClose acts only when a window is closed, and this one was never shown, so it
        // is deleted by hand. On success the caller gets a window that is not shown yet.
        delete window;
        return nullptr;
    }
    return window;
}

bool CGradingWindow::Open(const std::string& path, GradingFile file)
{
    // When the session cannot open the file, the review position and the widgets are left as they
    // were.
    if (!m_session.Open(path, std::move(file))) return false;
    m_nReview = 0;
    Refresh();
    return true;
}

void CGradingWindow::AddScans(const QStringList& files)
{
    std::vector<std::string> paths;
    for (const QString& f : files) paths.push_back(f.toStdString());
    std::vector<std::string> errors;
    std::vector<PageReading> pages;
    {
        // The inner block ends the wait cursor and destroys the reader before the session changes
        // and before a message box can appear.
        CWaitCursor wait;
        CParallelReader reader(m_session.Sheets(), false, CParallelReader::DefaultThreads());
        // Each page's image is moved into the reader, so it is not copied. Pages or files that
        // fail add a text to errors and do not stop the others.
        ForEachScanPage(
            paths, [&reader](ScanPage&& page) { reader.Add(page.strFile, page.nPage, std::move(page.image)); },
            errors);
        pages = reader.Finish();
    }
    m_session.AddPages(paths, std::move(pages));
    Save();
    Refresh();
    // Each message names its file (and page): the rest is graded all the same.
    std::string text;
    for (const std::string& e : errors) text += (text.empty() ? "" : "\n") + e;
    if (!text.empty()) QdMessage(text, MsgIcon::Exclamation);
}

void CGradingWindow::OnAddScans()
{
    const QStringList files = m_chooser.GetOpenPaths(
        this, tr("Scanned Answer Sheets"), tr("Scans (*.pdf *.png *.jpg *.jpeg *.tif *.tiff);;All files (*)"));
    if (!files.isEmpty()) AddScans(files);
}

void CGradingWindow::OnBatchFolder()
{
    const QString dir = m_chooser.GetDirectoryPath(this, tr("Folder of the Batch Tests"));
    if (dir.isEmpty()) return;
    // Works on a copy of the current grading with only the tests replaced, so the other fields,
    // such as the sheet options and paper size, carry over. The session is then opened again under
    // the same path.
    GradingFile file = m_session.File();
    file.tests = {dir.toStdString()};
    if (!m_session.Open(m_session.Path(), std::move(file))) return;
    Save();
    Refresh();
}

bool CGradingWindow::OnExport(bool moodle)
{
    const QFileInfo test(Q(m_session.Path()));
    // The suggested name lies in the folder of the grading file: scores.csv, or gradebook.csv for
    // Moodle.
    const QString name = test.dir().filePath(moodle ? QStringLiteral("gradebook.csv") : QStringLiteral("scores.csv"));
    const QString path = m_chooser.GetSavePath(this, moodle ? tr("Export for Moodle's Gradebook") : tr("Export Scores"),
                                               tr("CSV files (*.csv)"), QStringLiteral(".csv"), name);
    if (path.isEmpty()) return false;
    const std::vector<StudentGrade>& students = m_session.Result().students;
    const std::string text = moodle ? GradingReports::MoodleCsv(students, m_strGradeItem.toStdString())
                                    : GradingReports::ScoresCsv(students);
    std::string why;
    if (!CSafeFileWriter::Write(path.toStdString(), text, &why)) {
        QdMessage("Unable to write " + path.toStdString() + ": " + why, MsgIcon::Stop);
        return false;
    }
    return true;
}

void CGradingWindow::Decide(int choice)
{
    // With no marks left ReviewCount() is 0, so this also rejects index 0 on an empty list.
    if (m_nReview < 0 || m_nReview >= ReviewCount()) return;
    // The mark is an element of m_marks, so it must be passed on before Refresh replaces that
    // list.
    m_session.Decide(m_marks[static_cast<size_t>(m_nReview)], choice);
    Save();
    // The decided mark leaves the list: the same place holds the next one.
    Refresh();
}

void CGradingWindow::NextMark(int step)
{
    if (m_marks.empty()) return;
    // Adding the count keeps the left side of % from going negative, so the walk wraps at both
    // ends: with 5 marks, a step of -1 from 0 gives (0 - 1 + 5) % 5 = 4, and a step of 1 from 4
    // gives 0.
    m_nReview = (m_nReview + step + ReviewCount()) % ReviewCount();
    ShowReview();
}

void CGradingWindow::Save()
{
    std::string why;
    // A failure is only reported: callers carry on, and the change stays in the session, so the
    // next Save tries to write it again.
    if (!m_session.Save(why)) QdMessage("Unable to save the grading in " + m_session.Path() + ": " + why, MsgIcon::Stop);
}

void CGradingWindow::Refresh()
{
    const GradingResult& result = m_session.Result();
    m_marks = UndecidedMarks(result.students);
    // Keeps the index inside the shortened list. Deciding mark 4 of indexes 0 to 4 leaves four
    // marks, and min(4, 3) moves the review to the new last one; an empty list gives 0.
    m_nReview = m_marks.empty() ? 0 : std::min(m_nReview, ReviewCount() - 1);

    // Changing the row count can move the current cell, and its signal would call ShowStudent on a
    // half-filled table.
    const QSignalBlocker block(m_pStudents);
    m_pStudents->setRowCount(static_cast<int>(result.students.size()));
    for (int r = 0; r < static_cast<int>(result.students.size()); ++r) {
        const StudentGrade& s = result.students[static_cast<size_t>(r)];
        const QStringList cells = {Q(s.strStudent), QString::number(s.nVersion),
                                   QStringLiteral("%1 / %2").arg(s.Score()).arg(s.Maximum()),
                                   s.NeedsReview() ? QStringLiteral("\u26A0 review") : QString()};
        for (int c = 0; c < cells.size(); ++c) m_pStudents->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_pStudents->resizeColumnsToContents();
    m_pProblems->clear();
    for (const std::string& p : result.problems) m_pProblems->addItem(Q(p));
    m_pAnalysis->SetItems(AnalyseItems(result.students));
    // No row equals -1, so the page is built again even for the same student. The view still holds
    // question pointers from the earlier result, and SetPage has to replace them.
    m_nStudent = -1;
    if (!m_marks.empty()) ShowReview();
    else ShowStudent(result.students.empty() ? -1 : std::max(0, m_pStudents->currentRow()));
}

QImage CGradingWindow::PageImage(const PageRef& page)
{
    // Keeps one page, because a review step can ask for the same page twice, once for the view and
    // once for the crop.
    if (page == m_cachedPage) return m_cachedImage;
    // Set before the file is read, so a failed read is remembered as a null image until another
    // page is asked for.
    m_cachedPage = page;
    m_cachedImage = QImage();
    CScanFile file(page.strFile);
    std::string error;
    GreyImage grey;
    if (file.Open(error) && file.Page(page.nPage, grey, error)) m_cachedImage = ToQImage(grey);
    return m_cachedImage;
}

void CGradingWindow::ShowStudent(int row)
{
    const GradingResult& result = m_session.Result();
    m_nStudent = row;
    if (row < 0 || row >= static_cast<int>(result.students.size())) {
        m_pPage->Clear();
        return;
    }
    {
        // The selection follows the page shown; without the blocker, selecting the row would raise
        // currentCellChanged from inside this method.
        const QSignalBlocker block(m_pStudents);
        m_pStudents->setCurrentCell(row, 0);
    }
    const StudentGrade& s = result.students[static_cast<size_t>(row)];
    // The page under review, else the student's first page there is.
    PageRef page;
    if (!m_marks.empty() && m_marks[static_cast<size_t>(m_nReview)].nStudent == static_cast<size_t>(row))
        page = s.questions[m_marks[static_cast<size_t>(m_nReview)].nQuestion].page;
    // A page number of 0 means no page has been chosen yet. The first page with a number is taken,
    // and later ones no longer pass the test.
    for (const PageRef& p : s.pages)
        if (page.nPage == 0 && p.nPage != 0) page = p;
    const PageReading* reading = m_session.FindPage(page);
    // The layout is found through the code read from the page itself. A page with no reading or no
    // known sheet has no bubble positions, so the view is cleared.
    const CTestSheets::Sheet* sheet = reading ? m_session.Sheets().FindSheet(reading->qr) : nullptr;
    if (!sheet) {
        m_pPage->Clear();
        return;
    }
    // The pointers lead into the session's result and go stale when that result is rebuilt.
    std::vector<const QuestionGrade*> questions;
    for (const QuestionGrade& q : s.questions)
        if (q.page == page) questions.push_back(&q);
    m_pPage->SetPage(PageImage(page), *reading,
                     sheet->layout.Pages()[static_cast<size_t>(reading->qr.nPage - 1)], questions);
}

void CGradingWindow::ShowReview()
{
    for (QPushButton* b : m_choices) delete b;
    m_choices.clear();
    m_pCrop->clear();
    if (m_marks.empty()) {
        m_pReviewText->setText(m_session.Result().students.empty() ? tr("No sheets graded yet.")
                                                                   : tr("Every mark is decided."));
        m_pPage->SetCurrent(nullptr);
        return;
    }
    const ReviewMark& mark = m_marks[static_cast<size_t>(m_nReview)];
    const StudentGrade& s = m_session.Result().students[mark.nStudent];
    const QuestionGrade& q = s.questions[mark.nQuestion];
    m_pReviewText->setText(tr("Mark %1 of %2: student %3 (version %4), question %5 of section %6: %7")
                               .arg(m_nReview + 1)
                               .arg(ReviewCount())
                               .arg(Q(s.strStudent))
                               .arg(s.nVersion)
                               .arg(q.nQuestion)
                               .arg(q.nSection)
                               .arg(Q(q.ReadText())));
    if (m_nStudent != static_cast<int>(mark.nStudent)) ShowStudent(static_cast<int>(mark.nStudent));
    // SetPage drops the current question, so this has to come after ShowStudent.
    m_pPage->SetCurrent(&q);

    // The row as scanned: the outlines of its bubbles mapped back to the image.
    QRectF row;
    for (size_t i = 0; i < q.labels.size(); ++i) row |= m_pPage->BubbleRect(q, i);
    const QImage image = PageImage(q.page);
    if (!row.isNull() && !image.isNull()) {
        // Undoes the fit of CGradedPageView::ImageToWidget, so both must keep the same formula.
        // With a view of 560 x 680 and an image of 1040 x 1360 the scale is 0.5 and the left
        // margin 20, so a row starting at x = 70 in the widget starts at (70 - 20) / 0.5 = 100 in
        // the image.
        const QRectF inImage = QRectF(0, 0, image.width(), image.height());
        const double scale = std::min(m_pPage->width() / inImage.width(), m_pPage->height() / inImage.height());
        const QPointF offset((m_pPage->width() - inImage.width() * scale) / 2,
                             (m_pPage->height() - inImage.height() * scale) / 2);
        const QRectF crop((row.topLeft() - offset) / scale, row.size() / scale);
        // The margin of 12 pixels at the sides and 8 above and below is in image pixels, added
        // before the crop is scaled to the label's minimum height of 60.
        const QImage part = image.copy(crop.adjusted(-12, -8, 12, 8).toRect());
        m_pCrop->setPixmap(QPixmap::fromImage(part.scaledToHeight(60, Qt::SmoothTransformation)));
    }
    // Runs once more than there are labels; the extra pass makes the "None" button. Four labels
    // give the choices 0, 1, 2, 3 and then -1.
    for (size_t i = 0; i <= q.labels.size(); ++i) {
        const bool none = i == q.labels.size();
        auto* button = new QPushButton(none ? tr("None") : Q(q.labels[i]), this);
        button->setFocusPolicy(Qt::NoFocus);
        const int choice = none ? -1 : static_cast<int>(i);
        connect(button, &QPushButton::clicked, this, [this, choice] { Decide(choice); });
        m_pChoiceRow->addWidget(button);
        m_choices.push_back(button);
    }
}

void CGradingWindow::OnBubbleClicked(const QuestionGrade* question, int bubble)
{
    if (m_marks.empty()) return;
    const ReviewMark& mark = m_marks[static_cast<size_t>(m_nReview)];
    const QuestionGrade& current = m_session.Result().students[mark.nStudent].questions[mark.nQuestion];
    // Only the row under review can be decided by a click; other rows are ignored. Comparing
    // addresses works because the view's pointers and this reference lead into the same result,
    // and the bubble number is already an index into the labels.
    if (question == &current) Decide(bubble);
}

void CGradingWindow::keyPressEvent(QKeyEvent* event)
{
    // With nothing to decide, each key goes to the base class, which also keeps the index below
    // from reaching into an empty list.
    if (m_marks.empty()) return QWidget::keyPressEvent(event);
    const ReviewMark& mark = m_marks[static_cast<size_t>(m_nReview)];
    const QuestionGrade& q = m_session.Result().students[mark.nStudent].questions[mark.nQuestion];
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Minus: return Decide(-1);
    case Qt::Key_Right:
    case Qt::Key_Down: return NextMark(1);
    case Qt::Key_Left:
    case Qt::Key_Up: return NextMark(-1);
    default: break;
    }
    const std::string key = event->text().toUpper().toStdString();
    // A typed "b" becomes "B" and picks the label "B" by its index. Keys such as Shift give no
    // text and are skipped; a key that fits no label goes on to the base class.
    for (size_t i = 0; i < q.labels.size(); ++i)
        if (!key.empty() && q.labels[i] == key) return Decide(static_cast<int>(i));
    QWidget::keyPressEvent(event);
}
