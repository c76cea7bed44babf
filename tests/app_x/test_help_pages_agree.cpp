// What the help pages say of the program, held against the program on the X
// display: every menu, menu path and toolbar a page names is in the main
// window, every mouse button and the wheel do in a view what the pages say
// they do, every key a page names is a shortcut of an entry or a key of the
// views, every command a page quotes is in the command table and every
// command line option it lists is one the program takes. The
// hand-written pages and the pages the program writes itself ("internal
// htmldoc") are read alike, so a page that names what the program does not
// have fails here.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGAPIViewWidget.h"
#include "NGCommandLineOptions.h"
#include "NGCommandHandler.h"
#include "NGCommandTable.h"
#include "NGDialogHooks.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJONavigation.h"
#include "XJOStringArray.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace test_help_pages_agree
{
// A page as plain text, without its title and heading (a heading names its
// chapter, such as "Right Mouse Button menus", not the program), with each
// table row apart: the cells of a row and the text outside the tables.
struct Page
{
    std::string name;
    QString text;                    // the whole page, one line
    std::vector<QStringList> rows;   // the cells of every table row
};

QString Plain(const QString& html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

Page ReadPage(const QString& path)
{
    Page page;
    page.name = QFileInfo(path).fileName().toStdString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return page;
    QString html = QString::fromLatin1(file.readAll());
    html.remove(QRegularExpression(QStringLiteral("<title>.*</title>|<h2>.*</h2>"),
                                   QRegularExpression::CaseInsensitiveOption |
                                       QRegularExpression::DotMatchesEverythingOption |
                                       QRegularExpression::InvertedGreedinessOption));
    page.text = Plain(html);
    const QRegularExpression row(QStringLiteral("<tr[^>]*>(.*)</tr>"),
                                 QRegularExpression::CaseInsensitiveOption |
                                     QRegularExpression::DotMatchesEverythingOption |
                                     QRegularExpression::InvertedGreedinessOption);
    const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*)</td>"),
                                  QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption |
                                      QRegularExpression::InvertedGreedinessOption);
    for (auto r = row.globalMatch(html); r.hasNext();)
    {
        const QString inner = r.next().captured(1);
        QStringList cells;
        for (auto c = cell.globalMatch(inner); c.hasNext();)
            cells << Plain(c.next().captured(1));
        page.rows.push_back(cells);
    }
    return page;
}

std::vector<Page> ReadPages(const QString& folder)
{
    std::vector<Page> pages;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
        pages.push_back(ReadPage(dir.filePath(name)));
    return pages;
}

// The hand-written pages that ship with the program.
QString HandWrittenPages()
{
    const QString examples =
        QFileInfo(QString::fromStdString(corvex_test::ExamplePath("plate.xjf"))).absolutePath();
    return QDir(examples).absoluteFilePath(QStringLiteral("../resources/help"));
}

// A menu entry as the pages write it: without its mnemonic marks.
QString Shown(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i)
    {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The menu bar as a tree of shown texts.
struct MenuNode
{
    std::map<QString, MenuNode> entries;
};

void Collect(QMenu* menu, MenuNode& node, QStringList& submenus)
{
    // The menus fill or refresh some entries when they are about to show.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
    {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        MenuNode& entry = node.entries[Shown(action->text())];
        if (action->menu())
        {
            submenus << Shown(action->text());
            Collect(action->menu(), entry, submenus);
        }
    }
}

// What a claim of a page says a button or the wheel does.
enum Claim
{
    kNoClaim,
    kPans,
    kRotates,
    kZooms,
    kWalks,
    kOpensMenu,
    kSelects
};

struct ClaimWord
{
    const char* pattern;
    Claim claim;
};
const ClaimWord kClaimWords[] = {{"\\bpan(s|ning)?\\b", kPans},
                                 {"\\bmov(e|es|ing)\\b", kPans},
                                 {"\\brotat(e|es|ing)\\b", kRotates},
                                 {"\\bzoom(s|ing)?\\b", kZooms},
                                 {"\\bwalk(s|ing)?\\b", kWalks},
                                 {"\\bmenus?\\b", kOpensMenu},
                                 {"\\b(select|selects|pick|picks)\\b", kSelects}};

// The claims of a text in the order they stand, with their positions.
std::vector<std::pair<int, Claim>> Claims(const QString& text)
{
    std::vector<std::pair<int, Claim>> found;
    for (const ClaimWord& word : kClaimWords)
    {
        const QRegularExpression re(QLatin1String(word.pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        for (auto m = re.globalMatch(text); m.hasNext();)
            found.emplace_back(m.next().capturedStart(), word.claim);
    }
    std::sort(found.begin(), found.end(),
              [](const std::pair<int, Claim>& a, const std::pair<int, Claim>& b)
              { return a.first < b.first; });
    return found;
}

Qt::MouseButton ButtonNamed(const QString& word)
{
    const QString w = word.toLower();
    return w == QLatin1String("left")     ? Qt::LeftButton
           : w == QLatin1String("middle") ? Qt::MiddleButton
                                          : Qt::RightButton;
}

const char* kButtonPattern = "\\b(left|middle|right)( mouse)? buttons?\\b";

// One thing a page says: the buttons held (none: the wheel), whether they
// are clicked or dragged, and what that does; where it was said.
struct Statement
{
    Qt::MouseButtons buttons;
    bool click;
    Claim claim;
    std::string where;
};

std::vector<Statement> ButtonStatements(const Page& page)
{
    std::vector<Statement> out;
    const QRegularExpression button(QLatin1String(kButtonPattern),
                                    QRegularExpression::CaseInsensitiveOption);
    // Tables of input and effect: the first cell names buttons (several
    // ways split by ";", buttons "together" held at once) or the wheel, the
    // second says what they do, its first claim the one that counts.
    QStringList tableCells;
    for (const QStringList& row : page.rows)
    {
        if (row.size() < 2)
            continue;
        const QString input = row[0];
        const bool wheel = input.compare(QLatin1String("Wheel"), Qt::CaseInsensitive) == 0;
        if (!wheel && !button.match(input).hasMatch())
            continue;
        const auto claims = Claims(row[1]);
        const Claim claim = claims.empty() ? kNoClaim : claims.front().second;
        const std::string where = page.name + ": \"" + row.join(" | ").toStdString() + "\"";
        if (wheel)
        {
            out.push_back({Qt::NoButton, false, claim, where});
            tableCells << row;
            continue;
        }
        for (const QString& way : input.split(QLatin1Char(';')))
        {
            Qt::MouseButtons held;
            const bool together = way.contains(QLatin1String("together"), Qt::CaseInsensitive);
            const QRegularExpression word(QStringLiteral("\\b(left|middle|right)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
            for (auto m = word.globalMatch(way); m.hasNext();)
            {
                const Qt::MouseButton b = ButtonNamed(m.next().captured(1));
                if (together)
                    held |= b;
                else
                    out.push_back({b, way.contains(QLatin1String("click"), Qt::CaseInsensitive),
                                   claim, where});
            }
            if (together)
                out.push_back({held, way.contains(QLatin1String("click"), Qt::CaseInsensitive),
                               claim, where});
        }
        tableCells << row;
    }
    // Prose: each clause (up to a comma, a colon, a semicolon, a bracket or
    // the end of a sentence); a button takes the first claim after it, or,
    // when it is the clause's only button, the one before it.
    QString prose = page.text;
    for (const QString& cell : tableCells)
        prose.replace(cell, QStringLiteral("."));
    for (const QString& clause : prose.split(QRegularExpression(QStringLiteral("[,;:.()]"))))
    {
        std::vector<std::pair<int, Qt::MouseButton>> buttons;
        for (auto m = button.globalMatch(clause); m.hasNext();)
        {
            const auto match = m.next();
            buttons.emplace_back(match.capturedEnd(), ButtonNamed(match.captured(1)));
        }
        if (buttons.empty())
            continue;
        const auto claims = Claims(clause);
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            const int next = i + 1 < buttons.size() ? buttons[i + 1].first : clause.size() + 1;
            Claim claim = kNoClaim;
            for (const auto& c : claims)
                if (c.first >= buttons[i].first && c.first < next)
                {
                    claim = c.second;
                    break;
                }
            if (claim == kNoClaim && buttons.size() == 1 && !claims.empty())
                claim = claims.front().second;
            if (claim == kNoClaim)
                continue;
            const bool click = claim == kOpensMenu || claim == kSelects ||
                               clause.contains(QLatin1String("click"), Qt::CaseInsensitive);
            out.push_back({buttons[i].second, click, claim,
                           page.name + ": \"" + clause.trimmed().toStdString() + "\""});
        }
    }
    return out;
}

class HelpPagesAgree : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(ShowWindow());
        ASSERT_EQ(Run("project new"), 256u);
        ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
        Run("case activeselect");
        ASSERT_EQ(Run("case database plate"), 256u);
        m_view = dynamic_cast<NGView*>(NGGetActiveView());
        ASSERT_NE(m_view, nullptr);
        for (NGAPIViewWidget* widget : m_window->findChildren<NGAPIViewWidget*>())
            if (widget->GetNGView() == m_view)
                m_widget = widget;
        ASSERT_NE(m_widget, nullptr);
        ASSERT_TRUE(app_test_env::WaitUntil([&] { return m_widget->width() > 50; }));

        m_pages = ReadPages(HandWrittenPages());
        ASSERT_GT(m_pages.size(), 20u) << HandWrittenPages().toStdString();
        // The pages the program writes from its own tables.
        ASSERT_EQ(Run("internal htmldoc \"" + m_generated.Dir() + "\""), 256u);
        const std::vector<Page> generated = ReadPages(QString::fromStdString(m_generated.Dir()));
        ASSERT_GT(generated.size(), 20u);
        m_pages.insert(m_pages.end(), generated.begin(), generated.end());
    }

    // What a click of the button does in the view: true when it opened the
    // view's context menu.
    bool ClickOpensTheMenu(Qt::MouseButton button)
    {
        static int s_menus = 0;
        s_menus = 0;
        NGDialogHooks& hooks = NGGetDialogHooks();
        auto* installed = hooks.viewContextMenu;
        hooks.viewContextMenu = [](NGAPIViewWidget*, NGView*, int, void*, const QPoint&)
        { ++s_menus; };
        const QPoint at(m_widget->width() / 2, m_widget->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, m_widget->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, m_widget->mapToGlobal(at), button,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_widget, &release);
        hooks.viewContextMenu = installed;
        return s_menus > 0;
    }

    std::string Mode(Claim claim) const
    {
        switch (claim)
        {
        case kPans: return "pan";
        case kRotates: return "rotate";
        case kZooms: return "zoom";
        case kWalks: return "walk";
        case kOpensMenu: return "opens the context menu";
        case kSelects: return "selects";
        default: return "nothing said";
        }
    }

    static std::string ModeName(int mode)
    {
        switch (mode)
        {
        case XJNavigationHandler::kPan: return "pan";
        case XJNavigationHandler::kRotate: return "rotate";
        case XJNavigationHandler::kZoom: return "zoom";
        case XJNavigationHandler::kWalk: return "walk";
        default: return "none";
        }
    }

    NGView* m_view = nullptr;
    NGAPIViewWidget* m_widget = nullptr;
    corvex_test::TempFolder m_generated{"help_pages_agree"};
    std::vector<Page> m_pages;
};

TEST_F(HelpPagesAgree, EveryMenuPathMenuAndToolbarThePagesNameIsInTheMainWindow)
{
    MenuNode bar;
    QStringList titles;
    QStringList submenus;
    for (QAction* action : m_window->menuBar()->actions())
        if (action->menu())
        {
            titles << Shown(action->text());
            Collect(action->menu(), bar.entries[Shown(action->text())], submenus);
        }
    ASSERT_TRUE(titles.contains(QStringLiteral("File"))) << titles.join('|').toStdString();
    QStringList toolbars;
    for (QToolBar* toolbar : m_window->findChildren<QToolBar*>())
        toolbars << toolbar->windowTitle();

    int paths = 0;
    int named = 0;
    bool menuBarListed = false;
    for (const Page& page : m_pages)
    {
        SCOPED_TRACE(page.name);
        const QString& text = page.text;
        // "Title > Entry > Entry": the longest entry the text goes on with,
        // each level in turn.
        for (const QString& title : titles)
        {
            const QRegularExpression start(QStringLiteral("\\b") +
                                           QRegularExpression::escape(title) +
                                           QStringLiteral("\\s*>\\s*"));
            for (auto m = start.globalMatch(text); m.hasNext();)
            {
                const auto match = m.next();
                const MenuNode* node = &bar.entries.at(title);
                int at = match.capturedEnd();
                QString path = title;
                bool resolved = false;
                while (true)
                {
                    const QString rest = text.mid(at);
                    QString best;
                    for (const auto& entry : node->entries)
                        if (rest.startsWith(entry.first) && entry.first.size() > best.size() &&
                            (rest.size() == entry.first.size() ||
                             !rest[entry.first.size()].isLetterOrNumber()))
                            best = entry.first;
                    if (best.isEmpty())
                        break;
                    resolved = true;
                    path += QStringLiteral(" > ") + best;
                    node = &node->entries.at(best);
                    at += best.size();
                    const QRegularExpression more(QStringLiteral("^\\s*>\\s*"));
                    const auto deeper = more.match(text.mid(at));
                    if (!deeper.hasMatch() || node->entries.empty())
                        break;
                    resolved = false;
                    at += deeper.capturedLength();
                }
                EXPECT_TRUE(resolved) << "no such menu entry: \""
                                      << text.mid(match.capturedStart(), 60).toStdString()
                                      << "\" (found " << path.toStdString() << ")";
                ++paths;
            }
        }
        // "the Tools menu", "the File, View and Case menus", "the Viewport
        // toolbar": every name is a menu of the menu bar (or a submenu) or
        // a toolbar's first word.
        for (const char* kind : {"menus?", "toolbars?"})
        {
            const bool menus = kind[0] == 'm';
            const QRegularExpression list(
                QStringLiteral("\\bthe ((?:[A-Z][\\w-]*)(?:(?:, | and )[A-Z][\\w-]*)*) ") +
                QLatin1String(kind) + QStringLiteral("\\b"));
            for (auto m = list.globalMatch(text); m.hasNext();)
            {
                const auto match = m.next();
                for (const QString& name :
                     match.captured(1).split(QRegularExpression(QStringLiteral(", | and "))))
                {
                    const bool there = menus ? titles.contains(name) || submenus.contains(name)
                                             : toolbars.contains(name + QStringLiteral(" Toolbar"));
                    EXPECT_TRUE(there) << "no " << (menus ? "menu" : "toolbar") << " \""
                                       << name.toStdString() << "\" in \""
                                       << match.captured(0).toStdString() << "\"";
                    ++named;
                }
            }
        }
        // The menu bar in its order, and every menu of it named on the
        // page that lists it.
        const QRegularExpression reads(QStringLiteral("menu bar reads ([^;.]+)"));
        const auto list = reads.match(text);
        if (list.hasMatch())
        {
            menuBarListed = true;
            int last = -1;
            for (const QString& name :
                 list.captured(1).split(QRegularExpression(QStringLiteral(",\\s*|\\s+and\\s+"))))
            {
                const int at = titles.indexOf(name.trimmed());
                EXPECT_GT(at, last) << "\"" << name.toStdString() << "\" is not the menu after "
                                    << (last >= 0 ? titles[last].toStdString() : "the start")
                                    << " in " << titles.join(", ").toStdString();
                last = std::max(last, at);
            }
            for (const QString& title : titles)
                EXPECT_TRUE(text.contains(title)) << "the page does not name the menu \""
                                                  << title.toStdString() << "\"";
        }
    }
    EXPECT_TRUE(menuBarListed);
    // The pages do name menus and paths: the checks above saw them.
    EXPECT_GE(paths, 8);
    EXPECT_GE(named, 5);
}

TEST_F(HelpPagesAgree, TheButtonsAndTheWheelDoWhatThePagesSay)
{
    int checked = 0;
    for (const Page& page : m_pages)
        for (const Statement& s : ButtonStatements(page))
        {
            SCOPED_TRACE(s.where);
            ++checked;
            if (s.buttons == Qt::NoButton)
            {
                // The wheel zooms, or walks when the view walks.
                EXPECT_EQ(Mode(s.claim), m_view->IsZoomNavigate() ? "zoom" : "walk");
                continue;
            }
            if (s.click)
            {
                ASSERT_TRUE(s.claim == kOpensMenu || s.claim == kSelects) << Mode(s.claim);
                const bool menu = ClickOpensTheMenu(Qt::MouseButton(int(s.buttons)));
                EXPECT_EQ(menu, s.claim == kOpensMenu)
                    << "a click " << (menu ? "opens" : "does not open") << " the context menu";
                continue;
            }
            // A drag: the navigation the buttons start (the view zooms
            // rather than walks, as a new view does).
            ASSERT_TRUE(m_view->IsZoomNavigate());
            EXPECT_EQ(Mode(s.claim), ModeName(m_widget->NavigationModeForButtons(s.buttons)));
        }
    // The viewports' page, the tutorial and the context menus' page say it.
    EXPECT_GE(checked, 8);
}

TEST_F(HelpPagesAgree, EveryKeyThePagesNameDoesSomething)
{
    QList<QKeySequence> shortcuts;
    for (QAction* action : m_window->findChildren<QAction*>())
        shortcuts += action->shortcuts();
    int checked = 0;
    const QRegularExpression keys(
        QStringLiteral("\\b(F\\d{1,2}|(?:Ctrl|Shift|Alt)(?:\\+(?:Ctrl|Shift|Alt))*\\+\\w+|Escape|"
                       "Esc|(?:Left|Right|Up|Down) arrow)\\b"));
    for (const Page& page : m_pages)
        for (auto m = keys.globalMatch(page.text); m.hasNext();)
        {
            const QString key = m.next().captured(1);
            SCOPED_TRACE(page.name + ": " + key.toStdString());
            ++checked;
            if (key == QLatin1String("Escape") || key == QLatin1String("Esc"))
            {
                // Ends a pick mode in the view.
                NGViewManager* views = NGGetAppViewManager();
                ASSERT_NE(views, nullptr);
                views->SetPickMode(NGViewManager::kPickRotationPoint);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(m_widget, &press);
                EXPECT_EQ(views->GetPickMode(), NGViewManager::kPickNone);
            }
            else if (key.endsWith(QLatin1String(" arrow")))
            {
                // Left and right step the frames as the Animation menu's
                // step entries do.
                const bool left = key.startsWith(QLatin1String("Left"));
                const bool right = key.startsWith(QLatin1String("Right"));
                ASSERT_TRUE(left || right) << "the views take only the left and right arrows";
                auto* entry = m_window->findChild<QAction*>(
                    left ? QStringLiteral("m_pActionAnimStepBwd")
                         : QStringLiteral("m_pActionAnimStepFwd"));
                ASSERT_NE(entry, nullptr);
                int steps = 0;
                const auto connection =
                    QObject::connect(entry, &QAction::triggered, [&steps] { ++steps; });
                QKeyEvent press(QEvent::KeyPress, left ? Qt::Key_Left : Qt::Key_Right,
                                Qt::NoModifier);
                QCoreApplication::sendEvent(m_widget, &press);
                QObject::disconnect(connection);
                EXPECT_EQ(steps, 1);
            }
            else
                EXPECT_TRUE(shortcuts.contains(QKeySequence::fromString(key)))
                    << "no entry has the shortcut " << key.toStdString();
        }
    // F1 on two pages, Escape and the arrows on the viewports' page.
    EXPECT_GE(checked, 4);
}

TEST_F(HelpPagesAgree, EveryCommandAndOptionThePagesQuoteIsTheProgramsOwn)
{
    NGCommandTable* table = NGGetCommandHandler()->GetCommandTable();
    ASSERT_NE(table, nullptr);
    int checked = 0;
    const QRegularExpression quoted(QStringLiteral("\\bcommands? \"([^\"]+)\""));
    for (const Page& page : m_pages)
        for (auto m = quoted.globalMatch(page.text); m.hasNext();)
        {
            const QString command = m.next().captured(1);
            SCOPED_TRACE(page.name + ": " + command.toStdString());
            ++checked;
            XJString rest;
            const int index = table->FindCommand(XJString(command.toUtf8().constData()), &rest);
            ASSERT_GE(index, 0) << "no such command";
            EXPECT_EQ(QString::fromUtf8(~table->GetItemToken(index)).toLower(), command.toLower());
        }
    EXPECT_GE(checked, 3);

    // The command line options: each one the program takes, with its value
    // taken too, so nothing is left over as a file to open.
    int options = 0;
    for (const Page& page : m_pages)
        for (const QStringList& row : page.rows)
        {
            if (row.size() < 2 || !row[0].startsWith(QLatin1Char('-')))
                continue;
            SCOPED_TRACE(page.name + ": " + row[0].toStdString());
            ++options;
            XJStringArray arguments;
            arguments.Add(XJString("corvexpelta"));
            for (const QString& word : row[0].split(QLatin1Char(' '), Qt::SkipEmptyParts))
                arguments.Add(XJString(word.toUtf8().constData()));
            NGCommandLineOptions parsed;
            ASSERT_TRUE(parsed.Parse(arguments));
            EXPECT_STREQ(~parsed.m_sFileToOpen, "") << "not an option of the program";
        }
    EXPECT_GE(options, 5);
}
} // namespace test_help_pages_agree
