#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "common/ui/open_once.h"
#include "runtime/ui/window.h"

namespace {

// Opens a maximised window that deletes itself when closed, counting the openings.
struct Opener {
    int opened = 0;
    QWidget* operator()() {
        ++opened;
        auto* w = new rt::Window;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->loadWindow(nullptr, false);
        w->maximise();
        return w;
    }
};

// Chosen again, the open window of a kind comes back whole: out of the minimised state, still
// maximised, and nothing new is opened. Another kind opens its own window.
TEST(OpenOnce, TheOpenWindowOfAKindComesBackInsteadOfASecond) {
    Opener suppliers, vouchers;
    QPointer<QWidget> first = common::openOnce("suppliers", std::ref(suppliers));
    ASSERT_TRUE(first);
    first->showMinimized();
    EXPECT_EQ(common::openOnce("suppliers", std::ref(suppliers)), first.data());
    EXPECT_EQ(suppliers.opened, 1);
    EXPECT_FALSE(first->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(first->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(first->isVisible());

    QPointer<QWidget> other = common::openOnce("vouchers", std::ref(vouchers));
    EXPECT_NE(other.data(), first.data());
    EXPECT_EQ(vouchers.opened, 1);
    EXPECT_EQ(common::openWindowOf("suppliers"), first.data());
    other->close();
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window whose close has run is gone for the kind even before it is deleted: the next choice
// opens a new one rather than showing the closing one again.
TEST(OpenOnce, AClosedWindowIsNotShownAgain) {
    Opener opener;
    QPointer<QWidget> first = common::openOnce("roster", std::ref(opener));
    ASSERT_TRUE(first);
    first->close();
    EXPECT_EQ(common::openWindowOf("roster"), nullptr);
    QPointer<QWidget> next = common::openOnce("roster", std::ref(opener));
    EXPECT_EQ(opener.opened, 2);
    EXPECT_NE(next.data(), first.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isVisible());
    next->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
