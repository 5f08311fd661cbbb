// The dialog service in script mode: scripted answers, automatic OK, failures for unscripted
// dialogs and for expectations nobody used.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <functional>
#include <vector>

#include "runtime/ui/app_runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/test_mode.h"
#include "runtime/ui/window.h"
#include "support/captured_failures.h"
#include "support/ui_drive.h"
#include "support/ui_test.h"

namespace {

using testsupport::capturedFailures;

struct MessageCase {
    const char* name;
    int flags;
    bool scripted;
    int answer;
    int expected;
    bool fails;
};

TEST(DialogScript, MessageBoxAnswersFollowTheScript) {
    const MessageCase cases[] = {
        {"yes on yes/no", rt::kButtonsYesNo, true, rt::kYes, 5, false},
        {"no on yes/no", rt::kButtonsYesNo, true, rt::kNo, 6, false},
        {"cancel on ok/cancel", rt::kButtonsOkCancel, true, rt::kCancel, 1, false},
        {"unscripted ok box", rt::kButtonsOk + rt::kIconInformation, false, 0, 0, false},
        {"unscripted yes/no box", rt::kButtonsYesNo + rt::kIconQuestion, false, 0, 6, true},
        {"unscripted yes/no/cancel box", rt::kButtonsYesNoCancel, false, 0, 1, true},
        {"unscripted retry/cancel box", rt::kButtonsRetryCancel, false, 0, 1, true},
        {"unscripted abort/retry/ignore box", rt::kButtonsAbortRetryIgnore, false, 0, 2, true},
        {"yes is no button of an ok/cancel box", rt::kButtonsOkCancel, true, rt::kYes, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int got = -1;
        std::vector<rt::DialogRecord> shown;
        const auto failures = capturedFailures([&] {
            rt::DialogScript script;
            if (c.scripted)
                script.answerMessage(c.answer);
            got = rt::messageBox("库存不足，是否继续？", "提示", c.flags);
            shown = script.shown();
        });
        EXPECT_EQ(got, c.expected);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "库存不足，是否继续？");
        EXPECT_EQ(shown[0].title, "提示");
        EXPECT_EQ(shown[0].buttons, c.flags & 0x0F);
        EXPECT_EQ(shown[0].icon, c.flags & 0xF0);
        EXPECT_EQ(shown[0].answer.code, c.expected);
        if (c.fails) {
            ASSERT_EQ(failures.size(), 1u);
            if (!c.scripted) {
                EXPECT_NE(failures[0].find("库存不足，是否继续？"), std::string::npos) << failures[0];
            }
        } else {
            EXPECT_TRUE(failures.empty()) << failures.front();
        }
    }
}

TEST(DialogScript, RecordsEveryDialogInOrderAndMatchesByText) {
    rt::DialogScript script;
    script.answerMessage(rt::kYes, "删除").answerInput("12", "数量").answerMessage(rt::kCancel);
    EXPECT_EQ(rt::messageBox("确定删除吗？", "", rt::kButtonsYesNo), rt::kYes);
    rt::messageBox("已删除");  // OK box: answered without an expectation, the queue stays put
    const auto input = rt::inputBox("请输入数量", "数量");
    EXPECT_TRUE(input.accepted);
    EXPECT_EQ(input.text, "12");
    EXPECT_EQ(rt::messageBox("保存修改？", "", rt::kButtonsYesNoCancel), rt::kCancel);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(script.shownTexts(), (std::vector<std::string>{"确定删除吗？", "已删除", "请输入数量", "保存修改？"}));
    EXPECT_TRUE(script.shown()[0].scripted);
    EXPECT_FALSE(script.shown()[1].scripted);
}

TEST(DialogScript, ExpectationWhoseTextDoesNotMatchIsNotUsed) {
    std::vector<rt::DialogRecord> shown;
    const auto failures = capturedFailures([&] {
        rt::DialogScript script;
        script.answerMessage(rt::kYes, "删除");
        EXPECT_EQ(rt::messageBox("退出系统？", "", rt::kButtonsYesNo), rt::kNo);
        shown = script.shown();
    });
    // One failure for the unscripted box, one for the expectation left over at the end.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("退出系统？"), std::string::npos);
    EXPECT_NE(failures[1].find("删除"), std::string::npos);
}

TEST(DialogScript, LeftoverExpectationsFailWhenTheScriptEnds) {
    const auto failures = capturedFailures([] {
        rt::DialogScript script;
        script.answerMessage(rt::kYes, "是否过账").answerInput("x");
    });
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("是否过账"), std::string::npos);
    EXPECT_NE(failures[1].find("input box"), std::string::npos);
}

TEST(DialogScript, InputBoxTellsCancelFromAnEmptyAnswer) {
    rt::DialogScript script;
    script.cancelInput().answerInput("").answerInput("secret", "密码");
    const auto cancelled = rt::inputBox("请输入名称");
    EXPECT_FALSE(cancelled.accepted);
    EXPECT_EQ(cancelled.text, "");
    const auto empty = rt::inputBox("请输入名称", "", "旧名称");
    EXPECT_TRUE(empty.accepted);
    EXPECT_EQ(empty.text, "");
    const auto masked = rt::inputBox("请输入接班人登陆密码", "交班", "", true);
    EXPECT_TRUE(masked.accepted);
    EXPECT_EQ(masked.text, "secret");
    EXPECT_EQ(script.shown()[1].initial, "旧名称");
    EXPECT_TRUE(script.shown()[2].masked);
    EXPECT_FALSE(script.shown()[1].masked);
}

TEST(DialogScript, UnscriptedInputAndFileDialogsFailAndCancel) {
    rt::InputResult input{true, "x"};
    std::string file = "x", folder = "x";
    std::pair<std::string, int> font;
    const auto failures = capturedFailures([&] {
        rt::DialogScript script;
        input = rt::inputBox("请输入单号");
        file = rt::openFileDialog("*.JPG;*.BMP;*.GIF");
        folder = rt::folderBrowser("请选择备份目录");
        font = rt::fontDialog("宋体", 11);
    });
    EXPECT_EQ(failures.size(), 4u);
    EXPECT_FALSE(input.accepted);
    EXPECT_EQ(file, "");
    EXPECT_EQ(folder, "");
    EXPECT_EQ(font, (std::pair<std::string, int>{"宋体", 11}));  // a cancelled font dialog keeps the preset
}

TEST(DialogScript, FileFolderAndFontAnswers) {
    rt::DialogScript script;
    script.answerFile("/tmp/a.jpg").answerFile("").answerFolder("/tmp/backup").answerFont("黑体", 12).cancelFont();
    EXPECT_EQ(rt::openFileDialog("*.JPG", "/tmp"), "/tmp/a.jpg");
    EXPECT_EQ(rt::openFileDialog("*.JPG"), "");
    EXPECT_EQ(rt::folderBrowser("备份到"), "/tmp/backup");
    EXPECT_EQ(rt::fontDialog("宋体", 9), (std::pair<std::string, int>{"黑体", 12}));
    EXPECT_EQ(rt::fontDialog("宋体", 9), (std::pair<std::string, int>{"宋体", 9}));
    rt::about("关于", "版本 3.47");  // answered automatically
    EXPECT_EQ(script.shown().back().kind, rt::DialogKind::About);
    EXPECT_EQ(script.shown()[0].initial, "/tmp");
}

TEST(DialogScript, InnerScriptAnswersAndOuterReturns) {
    rt::DialogScript outer;
    outer.answerMessage(rt::kNo);
    {
        rt::DialogScript inner;
        inner.answerMessage(rt::kYes);
        EXPECT_EQ(rt::messageBox("a", "", rt::kButtonsYesNo), rt::kYes);
    }
    EXPECT_EQ(rt::messageBox("b", "", rt::kButtonsYesNo), rt::kNo);
    EXPECT_EQ(outer.shownTexts(), std::vector<std::string>{"b"});
}

// The real boxes, outside script mode: what Esc does depends on the buttons.
TEST(MessageBoxWindow, EscapeMeansCancelOrOkAndAYesNoBoxNeedsAButton) {
    struct RealDialogs {
        RealDialogs() { rt::setTestMode(false); }
        ~RealDialogs() { rt::setTestMode(true); }
    } real;
    struct Case {
        const char* name;
        int flags;
        int expected;
        bool escapeCloses;
    } cases[] = {
        {"ok box", rt::kButtonsOk, rt::kOk, true},
        {"ok/cancel", rt::kButtonsOkCancel, rt::kCancel, true},
        {"yes/no/cancel", rt::kButtonsYesNoCancel, rt::kCancel, true},
        {"retry/cancel", rt::kButtonsRetryCancel, rt::kCancel, true},
        {"yes/no", rt::kButtonsYesNo + rt::kIconQuestion, rt::kNo, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool stillOpenAfterEscape = false;
        QString shownText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            drive::key(box, Qt::Key_Escape);
            box->close();  // the title bar's close button
            stillOpenAfterEscape = box->isVisible();
            if (stillOpenAfterEscape)
                box->button(QMessageBox::No)->click();
        });
        EXPECT_EQ(rt::messageBox("确认？", "提示", c.flags), c.expected);
        EXPECT_EQ(shownText, "确认？");
        EXPECT_EQ(stillOpenAfterEscape, !c.escapeCloses);
    }
}

// What a user sees of each box: Chinese buttons, and a title of its own when the caller gave none
// (never the program's file name). Scripted boxes are built like real ones, so the record shows it.
TEST(DialogText, BoxesShowChineseButtonsAndATitleOfTheirOwn) {
    using Texts = std::vector<std::string>;
    struct Case {
        const char* name;
        int flags;
        const char* title;
        const char* shownTitle;
        Texts buttons;
        int answer;   // -1: an OK box, answered by itself
    } cases[] = {
        {"ok box without title", rt::kButtonsOk, "", "提示", {"确定"}, -1},
        {"information", rt::kButtonsOk + rt::kIconInformation, "", "提示", {"确定"}, -1},
        {"warning", rt::kIconWarning, "", "警告", {"确定"}, -1},
        {"error", rt::kIconError, "", "错误", {"确定"}, -1},
        {"question", rt::kButtonsYesNo + rt::kIconQuestion, "", "提示", {"是", "否"}, rt::kYes},
        {"titled ok/cancel", rt::kButtonsOkCancel + rt::kIconWarning, "删除商品", "删除商品", {"确定", "取消"}, rt::kOk},
        {"yes/no/cancel", rt::kButtonsYesNoCancel, "", "提示", {"是", "否", "取消"}, rt::kNo},
        {"abort/retry/ignore", rt::kButtonsAbortRetryIgnore, "", "提示", {"中止", "重试", "忽略"}, rt::kRetry},
        {"retry/cancel", rt::kButtonsRetryCancel, "", "提示", {"重试", "取消"}, rt::kCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::DialogScript script;
        if (c.answer >= 0)
            script.answerMessage(c.answer);
        rt::messageBox("库存不足", c.title, c.flags);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, c.title);   // what the caller passed, for matching
        EXPECT_EQ(script.shown()[0].windowTitle, c.shownTitle);
        EXPECT_EQ(script.shown()[0].buttonTexts, c.buttons);
    }

    rt::DialogScript script;
    script.answerInput("3").answerInput("4");
    rt::inputBox("请输入数量");
    rt::inputBox("请输入数量", "盘点");
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].windowTitle, "提示");
    EXPECT_EQ(script.shown()[0].buttonTexts, (Texts{"确定", "取消"}));
    EXPECT_EQ(script.shown()[1].windowTitle, "盘点");
}

// The icon follows what the box is: one that asks has the question icon, one that only tells
// (an OK button alone) never does, whatever code the caller passed.
TEST(DialogText, IconsFollowTheKindOfMessage) {
    struct Case { const char* name; int flags; int shown; } cases[] = {
        {"a question", rt::kButtonsYesNo + rt::kIconQuestion, rt::kIconQuestion},
        {"ok/cancel question", rt::kButtonsOkCancel + rt::kIconQuestion, rt::kIconQuestion},
        {"a report with a question code", rt::kButtonsOk + rt::kIconQuestion, rt::kIconInformation},
        {"information", rt::kIconInformation, rt::kIconInformation},
        {"warning", rt::kIconWarning, rt::kIconWarning},
        {"error", rt::kIconError, rt::kIconError},
    };
    for (const auto& c : cases) {
        rt::DialogScript script;
        if ((c.flags & 0x0F) == rt::kButtonsYesNo) script.answerMessage(rt::kYes);
        else if (c.flags & 0x0F) script.answerMessage(rt::kOk);
        rt::messageBox("保存完成", "", c.flags);
        ASSERT_EQ(script.shown().size(), 1u) << c.name;
        EXPECT_EQ(script.shown()[0].shownIcon, c.shown) << c.name;
    }
}

// A box belongs to the window the user works in, also when that is a non-modal window over a
// modal one, so that window is the one in front when the box closes.
TEST(DialogText, ABoxBelongsToTheActiveWindowNotTheModalOneBehindIt) {
    QWidget modal;
    modal.setWindowTitle("单据");
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QWidget over(&modal, Qt::Window);
    over.setWindowTitle("结账");
    over.show();
    QApplication::setActiveWindow(&over);
    ASSERT_EQ(QApplication::activeWindow(), &over);
    rt::DialogScript script;
    rt::messageBox("已打印到文件");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].ownerTitle, "结账");
}

// A window shown a moment ago is not active yet: the window manager activates it in its own time.
// A box raised meanwhile belongs to it, and is centred on it, not on the window it was opened
// from; once the user presses a key elsewhere, the box belongs to the window he works in again.
TEST(DialogPlace, ABoxRaisedAsAWindowOpensBelongsToThatWindow) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget from;
    from.setWindowTitle("商品录入导航");
    from.setGeometry(area.left() + 10, area.top() + 40, 300, 200);
    from.show();
    QApplication::setActiveWindow(&from);
    rt::Window opened;
    opened.setCaption("商品分类设置");
    opened.setGeometry(area.right() - 420, area.bottom() - 320, 400, 300);
    opened.show();
    ASSERT_EQ(QApplication::activeWindow(), &from);
    const auto boxOwner = [] {
        rt::DialogScript script;
        rt::messageBox("保存完成");
        return script.shown().empty() ? std::string("(none)") : script.shown()[0].ownerTitle;
    };
    EXPECT_EQ(boxOwner(), "商品分类设置");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&from, &press);
    EXPECT_EQ(boxOwner(), "商品录入导航");
}

// A box opens centred on the frame of the window it belongs to, moved in only as far as the
// screen's edges need, and wholly on the screen; shown for real it stands where the script says.
TEST(DialogPlace, ABoxOpensCentredOnItsOwnerAndWhollyOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto rect = [](const rt::DialogRecord::Rect& r) { return QRect(r.x, r.y, r.width, r.height); };
    const char* shortText = "这张单据已经保存，不能再修改其中的商品明细";
    // Too long for one line of a box: it wraps as the box is shown, which narrows the box.
    const std::string longText = "将要保存2024年5的工资，如果该月工资存在，将被覆盖,凭证会同步修改，继续操作请按确认。"
                                 "请认真核对时间，保存之后凭证也会同步修改。";
    struct Case {
        const char* name;
        QRect owner;      // the inside of the window the box belongs to
        bool centred;     // the box's middle is the owner's; otherwise it lies against an edge
        std::string text;
    } cases[] = {
        {"in the middle", QRect(area.left() + 200, area.top() + 150, 500, 400), true, shortText},
        {"a text that wraps", QRect(area.left() + 100, area.top() + 100, 700, 500), true, longText},
        {"a small window in the top left corner", QRect(area.left() + 6, area.top() + 30, 120, 40), false, shortText},
        {"a small window in the bottom right corner", QRect(area.right() - 126, area.bottom() - 48, 120, 40), false,
         shortText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        owner.setWindowTitle("进货单");
        owner.setGeometry(c.owner);
        owner.show();
        QApplication::setActiveWindow(&owner);
        rt::DialogRecord r;
        {
            rt::DialogScript script;
            rt::messageBox(c.text);
            ASSERT_EQ(script.shown().size(), 1u);
            r = script.shown()[0];
        }
        EXPECT_EQ(r.ownerTitle, "进货单");
        const QRect frame = rect(r.frame), ownerFrame = rect(r.ownerFrame);
        EXPECT_EQ(ownerFrame, rt::frameAsPlaced(&owner));
        EXPECT_TRUE(rect(r.screenArea).contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width();
        const QPoint off = frame.center() - ownerFrame.center();
        if (c.centred) {
            EXPECT_LE(off.manhattanLength(), 1);
        } else {
            EXPECT_TRUE(frame.left() == area.left() || frame.right() == area.right());
            EXPECT_TRUE(frame.top() == area.top() || frame.bottom() == area.bottom());
        }

        // The real box, outside script mode, opens where the record says.
        rt::setTestMode(false);
        QRect shown;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->geometry();
                dialog->accept();
            }
        });
        rt::messageBox(c.text);
        rt::setTestMode(true);
        EXPECT_EQ(shown.size(), QSize(r.boxSize.width, r.boxSize.height));
        EXPECT_TRUE(frame.contains(shown)) << "shown at " << shown.x() << "," << shown.y();
        if (c.centred) {
            const QPoint shownOff = shown.center() - QRect(rt::frameAsPlaced(&owner)).center();
            EXPECT_LE(std::abs(shownOff.x()), 4) << "shown at " << shown.x() << "," << shown.y();
        }
    }
}

// While the window manager frames a box or a window it has just mapped, it may report it for a
// moment at the screen's corner, where the new frame stands before it is moved into place. The
// check made once the frame is known keeps the place the program gave: read from that report, it
// would move the box to the corner, its title bar off the screen, on its first showing.
TEST(DialogPlace, AWindowReportedAtTheCornerWhileBeingFramedStaysWhereItWasPlaced) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect cornerReport(area.left() + 1, area.top() + 22, 0, 0);
    QWidget owner;
    owner.setWindowTitle("商品明细");
    owner.setGeometry(area.left() + 200, area.top() + 150, 600, 400);
    owner.show();
    QApplication::setActiveWindow(&owner);
    const QPoint ownerCentre = rt::frameAsPlaced(&owner).center();

    // A real box, outside script mode.
    rt::setTestMode(false);
    QRect placed, kept;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        placed = dialog->geometry();
        dialog->move(cornerReport.topLeft());   // the window manager's passing report
        QTimer::singleShot(0, [&, dialog] {
            kept = dialog->geometry();
            dialog->accept();
        });
    });
    rt::messageBox(rt::kNotANumberMessage, "", rt::kIconWarning);
    rt::setTestMode(true);
    ASSERT_FALSE(placed.isEmpty());
    EXPECT_LE((rt::frameAsPlaced(&owner).center() - placed.center()).manhattanLength(), 40);
    EXPECT_EQ(kept.topLeft(), placed.topLeft()) << "kept at " << kept.x() << "," << kept.y();

    // A program window centred on its owner as it opens.
    rt::Window opened(&owner);
    opened.setCaption("颜色尺码");
    opened.resize(300, 200);
    opened.showWindow();
    const QRect windowPlaced = opened.geometry();
    EXPECT_LE((rt::frameAsPlaced(&opened).center() - ownerCentre).manhattanLength(), 2);
    opened.move(cornerReport.topLeft());
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.geometry().topLeft(), windowPlaced.topLeft());

    // A window nothing placed is still kept inside the screen from where it stands.
    QWidget unplaced;
    unplaced.resize(200, 100);
    unplaced.show();
    unplaced.setAttribute(Qt::WA_Moved, false);
    rt::keepPlacedFrameInsideScreen(&unplaced, QRect(area.center(), QSize(200, 100)));
    EXPECT_TRUE(area.contains(rt::frameAsPlaced(&unplaced)));
    EXPECT_NE(unplaced.geometry().topLeft(), area.center());
}

// The same passing report can come after that check, while the box lays itself out again. A
// shown window that changes its size asks the window manager for the position it last reported,
// which the manager then keeps: a box that sized itself again then was sent to the corner for
// good. A shown box keeps the size it opened at, whatever layout requests reach it.
TEST(DialogPlace, AShownBoxKeepsItsSizeThroughItsLayoutRequests) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint cornerReport(area.left() + 1, area.top() + 22);
    QWidget owner;
    owner.setWindowTitle("供应商设置");
    owner.setGeometry(area.left() + 100, area.top() + 80, 700, 500);
    owner.show();
    QApplication::setActiveWindow(&owner);
    struct Case {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        // Its text is narrower than its title needs.
        {"a short message", [] { rt::messageBox("完成", "", rt::kIconInformation); }},
        {"a warning", [] { rt::messageBox("挂账金额必须是数字", "", rt::kIconWarning); }},
        {"a text that wraps",
         [] {
             rt::messageBox("将要保存2024年5的工资，如果该月工资存在，将被覆盖,凭证会同步修改，继续操作请按确认。"
                            "请认真核对时间，保存之后凭证也会同步修改。");
         }},
        {"a question", [] { rt::messageBox("确认删除？", "", rt::kButtonsYesNo + rt::kIconQuestion); }},
        {"an input box", [] { rt::inputBox("请输入数量"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::setTestMode(false);
        bool opened = false;
        std::vector<QRect> resizedTo;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            dialog->windowHandle()->setPosition(cornerReport);   // the window manager's passing report
            QCoreApplication::processEvents();
            struct ResizeWatch : QObject {
                std::vector<QRect>* to = nullptr;
                bool eventFilter(QObject* o, QEvent* e) override {
                    if (e->type() == QEvent::Resize)
                        to->push_back(static_cast<QWidget*>(o)->geometry());
                    return false;
                }
            } watch;
            watch.to = &resizedTo;
            dialog->installEventFilter(&watch);
            dialog->layout()->invalidate();
            QCoreApplication::sendPostedEvents(dialog, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            dialog->removeEventFilter(&watch);
            dialog->accept();
        });
        c.open();
        rt::setTestMode(true);
        ASSERT_TRUE(opened);
        for (const QRect& r : resizedTo)
            ADD_FAILURE() << "resized to " << r.width() << "x" << r.height() << " at " << r.x() << "," << r.y();
    }
}

// A box that has just closed, or a window hidden on its way out, may count as active a moment
// longer: a box raised then (a refused cell's "请输入数字" right after a warning) belongs to the
// modal window the user works in, and is centred on it, not on the screen.
TEST(DialogPlace, ABoxRaisedAsAnotherClosesBelongsToTheModalWindowBehindIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget modal;
    modal.setWindowTitle("商品明细");
    modal.setWindowModality(Qt::ApplicationModal);
    modal.setGeometry(area.left() + 300, area.top() + 200, 500, 300);
    modal.show();
    QWidget closing(&modal, Qt::Dialog);
    closing.setWindowTitle("警告");
    closing.setGeometry(area.left() + 10, area.top() + 40, 200, 80);
    closing.show();
    QApplication::setActiveWindow(&closing);
    closing.hide();
    // Under a window manager the closed box counts as active until the next window is activated.
    QApplication::setActiveWindow(&closing);
    ASSERT_EQ(QApplication::activeWindow(), &closing);
    rt::DialogScript script;
    rt::messageBox(rt::kNotANumberMessage, "", rt::kIconWarning);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].ownerTitle, "商品明细");
    const auto& f = script.shown()[0].frame;
    EXPECT_LE((QRect(f.x, f.y, f.width, f.height).center() - rt::frameAsPlaced(&modal).center()).manhattanLength(), 1);
}

// A strip that never takes the keyboard is no window a box belongs to: the window under it is.
TEST(DialogPlace, ABoxRaisedUnderABusyStripBelongsToTheWindowBelow) {
    QWidget owner;
    owner.setWindowTitle("库存编辑");
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    QWidget strip(&owner, Qt::Tool);
    strip.setWindowTitle("正在处理，请稍候");
    strip.setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    strip.setGeometry(50, 50, 500, 30);
    strip.show();
    QApplication::setActiveWindow(&strip);
    rt::DialogScript script;
    rt::messageBox("保存成功");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].ownerTitle, "库存编辑");
}

// The same boxes shown for real, outside script mode.
TEST(DialogText, RealBoxesShowTheSameTitleAndButtons) {
    struct RealDialogs {
        RealDialogs() { rt::setTestMode(false); }
        ~RealDialogs() { rt::setTestMode(true); }
    } real;
    QString title;
    QStringList buttons;
    auto readAndAnswer = [&](bool accept) {
        QTimer::singleShot(0, [&, accept] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            buttons.clear();
            for (auto* b : dialog->findChildren<QPushButton*>())
                if (b->isVisible())
                    buttons << b->text();
            accept ? dialog->accept() : dialog->reject();
        });
    };
    readAndAnswer(false);
    rt::messageBox("确认删除？", "", rt::kButtonsYesNoCancel + rt::kIconQuestion);
    EXPECT_EQ(title, "提示");
    auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    EXPECT_EQ(sorted(buttons), sorted({"是", "否", "取消"}));
    // A short message still leaves room for the whole title beside the title bar's buttons.
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The box sizes itself again at its layout request, after it is shown.
        QCoreApplication::sendPostedEvents(dialog, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        width = dialog->width();
        dialog->accept();
    });
    rt::messageBox("完成", "", rt::kIconInformation);
    EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("提示")) + 140);
    readAndAnswer(false);
    EXPECT_FALSE(rt::inputBox("请输入数量").accepted);
    EXPECT_EQ(title, "提示");
    EXPECT_EQ(sorted(buttons), sorted({"确定", "取消"}));
}

// Qt's own texts (standard buttons elsewhere, context menus) are Chinese as the program runs.
TEST(DialogText, QtsOwnTextsAreChinese) {
    EXPECT_TRUE(rt::installChineseTranslation());
    EXPECT_TRUE(rt::installChineseTranslation());   // once per application
    EXPECT_EQ(qApp->findChildren<QTranslator*>().size(), 1);
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), "确定");
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), "取消");
}

TEST(WaitCursor, NestsAndRestoresHoweverTheScopeEnds) {
    EXPECT_EQ(rt::waitCursorDepth(), 0);
    try {
        rt::WaitCursor outer;
        {
            rt::WaitCursor inner;
            EXPECT_EQ(rt::waitCursorDepth(), 2);
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_EQ(rt::waitCursorDepth(), 1);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(rt::waitCursorDepth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
