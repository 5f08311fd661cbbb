// The skinned form's window object: attach and detach, the message handler that routes the form's
// input to its controls, and the operations the program and the kit adjust a form with.
#include <utility>

#include "skin/core/caption_button_model.h"
#include "skin/core/colour.h"
#include "skin/core/image.h"
#include "skin/core/item_protocol.h"
#include "skin/core/kit_state.h"
#include "skin/core/menu_takeover.h"
#include "skin/core/paint_cycle.h"
#include "skin/core/picture_model.h"
#include "skin/core/skin_item.h"
#include "skin/core/skin_surfaces.h"
#include "skin/core/window_messages.h"
#include "skin/core/window_rules.h"
#include "skin/core/window_table.h"

namespace skin {

namespace {

// The close button's 39 is the common 28 plus 11; layoutCaptionButtons and minMaxInfo add the same
// 11 for it, so these numbers have to change together.
constexpr int kCloseWidth = 39, kButtonWidth = 28, kButtonHeight = 19;
constexpr int kIconSize = 16;
constexpr int kTextEntryKind = KindTextEntry;

// The keys that handleKeyDown passes to a text entry even without Ctrl.
bool isEditingKey(int key) { return key == 0x2E || key == 0x24 || key == 0x23 || key == 0x25 || key == 0x27; }

}  // namespace

// The members that own these controls are destroyed after this body has run, so ~SkinItem reads
// the zeroed index, finds no window and returns before it touches the form.
SkinWindow::~SkinWindow() {
    // The form's own controls have left its list by now (or the list goes with it): they must not
    // look for it again while they go.
    for (auto& b : captionButtons)
        b->fields.windowIndex = 0;
    if (icon)
        icon->fields.windowIndex = 0;
}

int SkinWindow::iconId() const { return icon ? icon->id() : 0; }

// Without a host the last known rectangle and zoom state stay in place.
void SkinWindow::refreshRect() {
    if (!host)
        return;
    record.windowRect = host->geometry();
    zoomed = host->isZoomed();
}

// A position without a record calls nothing, so callers can pass the result of itemIndexOf
// straight in, even when the control has just been removed.
void SkinWindow::callItem(const ItemCallback& cb, int itemIndex) {
    const SkinItemRecord* r = item(itemIndex);
    if (cb && r)
        cb(hwnd(), r->id, r->control, r->kind);
}

void SkinWindow::takeKeyboardFocus() {
    if (host)
        host->takeFocus();
}

// Turns a point in the form into screen pixels and shifts it a little: with the form at (100,
// 200), a click at (8, 8) opens the menu at (113, 218).
void SkinWindow::popMenuAt(int lParam) {
    if (host && systemMenu)
        host->popSystemMenu(record.windowRect.left + pointX(lParam) + 5, record.windowRect.top + hiWord(lParam) + 10);
}

// The program's message callback has the last word. Its answer of -1 leaves the given result
// standing, or passes the message on when there is none; any other answer replaces it. It runs
// after the kit's own handling, so it cannot prevent that.
MessageResult SkinWindow::finish(int message, int wParam, int lParam, std::optional<int> result) {
    if (callbacks.message) {
        const int r = callbacks.message(hwnd(), message, wParam, lParam);
        if (r != -1)
            return MessageResult::result(r);
    }
    return result ? MessageResult::result(*result) : MessageResult::passed();
}

// Most cases do the kit's work first and then go through finish. A handler may remove controls, so
// item positions taken before a call are not used after it without a fresh lookup.
MessageResult SkinWindow::handleMessage(int message, int wParam, int lParam) {
    switch (message) {
    case WindowDestroyMessage: {
        mouseTracking = 0;
        // The object goes with the detach; the program's message callback still sees the message.
        const FormHandle h = hwnd();
        // Copied because the callbacks die with the object. After detachWindow no member may be
        // read, which is also why finish cannot be used here.
        MessageCallback cb = callbacks.message;
        detachWindow(h);
        if (cb) {
            const int r = cb(h, message, wParam, lParam);
            if (r != -1)
                return MessageResult::result(r);
        }
        return MessageResult::passed();
    }
    case WindowMoveMessage:
        refreshRect();
        kitState().tooltip.setToolRect(hwnd());
        return finish(message, wParam, lParam, {});
    case WindowSizeMessage:
        refreshRect();
        handleSize(loWord(lParam), hiWord(lParam));
        kitState().tooltip.setToolRect(hwnd());
        return finish(message, wParam, lParam, 0);
    case WindowKillFocusMessage: {
        // Only an enabled control on a form that the host still reports active loses its focus
        // here; otherwise the focused item is kept.
        const int f = focusedItem();
        if (f != 0 && host && host->isActive() && item(f)->control && item(f)->control->fields.disabled == 0) {
            // Cleared before the paint, so isFocused already answers false when the control draws
            // itself. The position in f stays usable, as nothing has been restacked yet.
            setFocusedItem(0);
            sendItemMessage(windowIndex, f, ItemPaintMessage, 0, PaintFocusLost, PresentSelf);
        }
        return finish(message, wParam, lParam, {});
    }
    case WindowSetTextMessage:
        drawCaption(title, true, true);
        return finish(message, wParam, lParam, {});
    case WindowTimerMessage:
        handleTimer(wParam, lParam);
        return finish(message, wParam, lParam, {});
    case WindowPaintMessage:
        return finish(message, wParam, lParam, 0);
    case WindowMinMaxMessage:
        refreshRect();
        return finish(message, wParam, lParam, 0);
    case WindowKeyDownMessage:
        handleKeyDown(wParam, lParam);
        return finish(message, wParam, lParam, {});
    case WindowKeyUpMessage:
        handleKeyUp(wParam, lParam);
        return finish(message, wParam, lParam, {});
    case WindowCharMessage:
        handleChar(wParam, lParam);
        return finish(message, wParam, lParam, {});
    case WindowSysKeyDownMessage:
        handleSysKeyDown(wParam, lParam);
        return finish(message, wParam, lParam, {});
    case WindowWheelMessage:
        handleMouseWheel(wParam, lParam);
        return finish(message, wParam, lParam, {});
    case WindowMouseMoveMessage:
        // Done once for each stay of the pointer: the first move sets the flag and the leave
        // message clears it.
        if ((mouseTracking & 1) == 0) {
            kitState().tooltip.setToolRect(hwnd());
            mouseTracking = 1;
        }
        handleMouse(message, wParam, lParam);
        return finish(message, wParam, lParam, {});
    case WindowLeftDownMessage: {
        const int hit = handleMouse(message, wParam, lParam);
        if (hit != 0 && wParam == DoubleClickMark) {
            // The pointer identifies the control after its double-click handler has run, when the
            // position in hit may belong to another one.
            SkinItem* control = item(hit)->control;
            sendItemMessage(windowIndex, hit, ItemLeftDoubleClickMessage, wParam, lParam, PresentSelf);
            callItem(callbacks.doubleClick, itemIndexOf(control));
        } else if (hit != 0) {
            callItem(callbacks.mouseDown, hit);
        } else if (wParam == DoubleClickMark && hiWord(lParam) < CaptionBarHeight && (captionMask & CaptionMaximise) &&
                   host) {
            // A double click on the caption bar with no control under it switches between
            // maximised and normal size, provided the form has a maximise button in its mask.
            host->windowCommand(host->isZoomed() ? WindowCommand::Restore : WindowCommand::Maximise);
        }
        return finish(message, wParam, lParam, {});
    }
    case WindowLeftUpMessage: {
        const int hit = handleMouse(message, wParam, lParam);
        if (hit != 0)
            callItem(callbacks.mouseUp, hit);
        return finish(message, wParam, lParam, {});
    }
    case WindowLeftDoubleClickMessage:
        // The second press of a double click is a press marked as such; the message itself ends here.
        handleMessage(WindowLeftDownMessage, DoubleClickMark, lParam);
        return MessageResult::result(0);
    case WindowRightDownMessage: {
        const int hit = handleMouse(message, wParam, lParam);
        if (hit != 0) {
            if (item(hit)->id == iconId())
                popMenuAt(lParam);
            callItem(callbacks.rightDown, hit);
        }
        return finish(message, wParam, lParam, {});
    }
    case WindowRightUpMessage: {
        const int hit = handleMouse(message, wParam, lParam);
        if (hit != 0)
            callItem(callbacks.rightUp, hit);
        return finish(message, wParam, lParam, {});
    }
    case WindowMouseLeaveMessage: {
        mouseTracking = 0;
        // The point is moved far off the form before the leave paint, so a control that tests the
        // cursor while drawing does not find itself under it.
        cursor = {-32768, -32768};
        const int h = hoveredItem();
        // A tip waiting to show would come up after the pointer has left the form.
        if (!kitState().tooltip.tip(hwnd()).empty())
            kitState().tooltip.setTip(hwnd(), "");
        if (h != 0) {
            sendItemMessage(windowIndex, h, ItemPaintMessage, 0, PaintMouseLeft, PresentSelf);
            setHoveredItem(0);
        }
        // The capture goes with the mouse, and with it the press it was held for.
        if (captureFlag != 0) {
            captureFlag = 0;
            setPressedItem(0);
        }
        if (host)
            host->releaseMouse();
        return finish(message, wParam, lParam, {});
    }
    case SetAcceleratorMessage:
        // This case and the next one answer directly, without asking the program's message
        // callback.
        return MessageResult::result(setAccelerator(wParam, lParam));
    case WindowBackgroundImageMessage:
        return MessageResult::result(host && host->backgroundPicture() ? 1 : 0);
    default:
        // Commands included: only the kit's own system menu acts on the window, never a command
        // number that happens to match a system command.
        return finish(message, wParam, lParam, {});
    }
}

// Answers 1 when the pointer is in the sizing band and the event is used up, which makes
// handleMouse stop. Nothing is sized while the mouse is captured or the form is maximised, so a
// thumb dragged to the edge goes on receiving its moves.
int SkinWindow::handleBorderSizing(int message, int lParam) {
    if (sizingDisabled != 0 || captureFlag != 0 || (host && host->isZoomed()) ||
        (message != WindowMouseMoveMessage && message != WindowLeftDownMessage && message != WindowRightDownMessage))
        return 0;
    const BorderHit hit = borderZoneAt(width, height, pointX(lParam), hiWord(lParam));
    if (hit.zone == BorderZone::None) {
        // The sizing cursor goes with the band; a control's own cursor is set after this.
        if (sizingCursorShown && host)
            host->setCursor(0);
        sizingCursorShown = false;
        return 0;
    }
    if (host)
        host->setCursor(hit.cursor);
    sizingCursorShown = true;
    // The pointer now belongs to the band, so the control that was hovered is drawn without its
    // highlight.
    if (const int h = hoveredItem(); h != 0)
        sendItemMessage(windowIndex, h, ItemPaintMessage, 0, PaintPlain, PresentSelf);
    if (message == WindowLeftDownMessage && host)
        host->startSystemResize(static_cast<int>(hit.zone));
    return 1;
}

// Finds the control under the pointer, delivers the event and keeps the hover, press, capture and
// focus state in step. The answer is the control's position after every handler has run, or 0 when
// nothing was hit or the control has gone; handleMessage uses it for the program's mouse
// callbacks.
int SkinWindow::handleMouse(int message, int wParam, int lParam) {
    // The edge band sizes the form; nothing under it is hovered, pressed or dragged meanwhile.
    if (handleBorderSizing(message, lParam) != 0)
        return 0;
    const int x = pointX(lParam), y = hiWord(lParam);
    cursor = {static_cast<float>(x), static_cast<float>(y)};
    if (captureFlag == 1) {
        // While captured, events go to the pressed control alone, wherever the pointer is, and
        // hover is not updated.
        const int p = pressedItem();
        sendItemMessage(windowIndex, p, message, wParam, lParam, PresentSelf);
        if (message != WindowLeftUpMessage)
            return 0;
        if (host)
            host->releaseMouse();
        int hit = itemAtPoint(windowIndex, x, y);
        // A click needs the release over the control that took the press; letting go elsewhere
        // cancels it. The control has already received the release itself.
        if (hit != 0 && hit == pressedItem()) {
            // The click's handlers may remove or restack controls: positions are looked up again.
            SkinItem* control = item(hit)->control;
            const bool onIcon = icon && control == icon.get();
            clickItem(hit);
            if (onIcon)
                popMenuAt(lParam);
            hit = itemIndexOf(control);
        }
        // Cleared only after the click, so its handlers still find the control marked as pressed.
        setPressedItem(0);
        captureFlag = 0;
        return hit;
    }
    // Every handler and callback below may remove or restack controls: the control hit is
    // followed by its pointer, its position looked up again after each of them.
    SkinItem* control = controlAt(itemAtPoint(windowIndex, x, y));
    int hit = itemIndexOf(control);
    const int hovered = hoveredItem();
    SkinItem* hoveredBefore = controlAt(hovered);
    TooltipClass& tip = kitState().tooltip;
    // The old control is told before the new one hears anything. The tip goes first, so it cannot
    // show the text of a control the pointer has left.
    if (hit != hovered && hovered != 0 && item(hovered)->visible == 1) {
        if (!tip.tip(hwnd()).empty())
            tip.setTip(hwnd(), "");
        sendItemMessage(windowIndex, hovered, ItemPaintMessage, 0, PaintMouseLeft, PresentSelf);
        callItem(callbacks.mouseLeave, itemIndexOf(hoveredBefore));
        hit = itemIndexOf(control);
    }
    // Only the lowest bit of dragDisabled counts, and a maximised form cannot be dragged.
    const bool mayDrag = (dragDisabled & 1) == 0 && !(host ? host->isZoomed() : zoomed);
    if (hit == 0) {
        if (!tip.tip(hwnd()).empty())
            tip.setTip(hwnd(), "");
        if (message == WindowLeftDownMessage) {
            takeKeyboardFocus();
            if (mayDrag && host)
                host->startSystemMove();
        }
    } else {
        const SkinItemRecord* r = item(hit);
        if (message == WindowLeftDownMessage) {
            // A control that is disabled or has no tab stop takes neither press nor focus;
            // pressing it drags the form as a press on bare background does.
            if (r->tabStop != 0 && control->fields.disabled == 0) {
                focusCue = 0;
                // Capture and pressed item are set before moveFocus, whose callbacks may already
                // ask for them.
                captureFlag = 1;
                setPressedItem(hit);
                if (host)
                    host->captureMouse();
                // The newly focused control is not painted here, because the press message sent
                // below reaches it anyway. The position may come back as 0 when a focus callback
                // removed it.
                hit = moveFocus(control, true, false);
                takeKeyboardFocus();
            } else if (mayDrag && host) {
                host->startSystemMove();
            }
        }
        if (hit != 0) {
            sendItemMessage(windowIndex, hit, message, wParam, lParam, PresentSelf);
            hit = itemIndexOf(control);
        }
        if (hit != 0) {
            if (control->fields.cursor != 0 && control->fields.cursor != ArrowCursor && host)
                host->setCursor(control->fields.cursor);
            // Entering is reported only on a move and only when the control differs from the one
            // hovered before, so moving about inside it stays silent.
            if (message == WindowMouseMoveMessage && control != hoveredBefore) {
                callItem(callbacks.mouseEnter, hit);
                hit = itemIndexOf(control);
                if (hit != 0 && !control->fields.text.empty())
                    tip.setTip(hwnd(), control->fields.text);
            }
        }
    }
    // Written last: until here hoveredItem still names the former control to the handlers.
    setHoveredItem(hit);
    return hit;
}

// Keys go to the focused control. The program's callback is asked first, and any answer but -1
// ends the handling; because it may also move the focus or remove the control, the position is
// read again afterwards.
void SkinWindow::handleKeyDown(int key, int lParam) {
    int f = focusedItem();
    if (f == 0)
        return;
    if (callbacks.keyDown) {
        const int r = callbacks.keyDown(hwnd(), item(f)->id, key, lParam);
        if (r != -1)
            return;
        f = focusedItem();
        if (f == 0)
            return;
    }
    const SkinItemRecord* r = item(f);
    const bool ctrl = host && host->controlKeyDown();
    if (r->kind == kTextEntryKind) {
        // Editing keys travel as character messages, with the mark in lParam telling them apart
        // from typed characters: Ctrl+C arrives as key C with EditingKeyMark.
        if ((ctrl && (key == 'A' || key == 'C' || key == 'V' || key == 'X')) || isEditingKey(key))
            sendItemMessage(windowIndex, f, ItemCharMessage, key, EditingKeyMark, PresentSelf);
    } else if (key == KeyTab) {
        if (ctrl && r->kind == KindTab)
            sendItemMessage(windowIndex, f, ItemNextTabMessage, 0, 0, PresentSelf);
    } else if (key == KeyEnter || key == KeySpace) {
        if (r->visible == 1 && r->control && r->control->fields.disabled == 0) {
            clickItem(f);
            // The click may have moved the focus, so the repaint goes to whatever is focused now
            // and not to f.
            sendItemMessage(windowIndex, focusedItem(), ItemPaintMessage, 0, PaintCurrentState, PresentSelf);
        }
    }
    // The raw key follows in every case, after an editing key, a tab change or a click.
    sendItemMessage(windowIndex, focusedItem(), ItemKeyDownMessage, key, lParam, PresentSelf);
}

void SkinWindow::handleKeyUp(int key, int lParam) {
    if (key != KeyTab) {
        const int f = focusedItem();
        if (f == 0)
            return;
        if (callbacks.keyUp && callbacks.keyUp(hwnd(), item(f)->id, key, lParam) != -1)
            return;
        sendItemMessage(windowIndex, focusedItem(), ItemKeyUpMessage, key, lParam, PresentSelf);
        return;
    }
    // With Ctrl held, Tab already served as the tab control's page change on the way down, so its
    // release must not move the focus.
    if (host && host->controlKeyDown())
        return;
    const int previous = focusedItem();
    const int n = itemCount();
    int found = 0;
    // One pass at most: a form whose controls are all caption buttons keeps its focus as it is.
    for (int step = 0, i = previous; step < n; ++step) {
        // Runs through 1 to n and round again: with n 3 and the focus on 2 it tries 3, 1, 2. With
        // no focus it begins at 1. The last step is the old control itself, so a lone tab stop
        // finds itself again.
        i = i % n + 1;
        const SkinItemRecord* r = item(i);
        if (r->visible == 1 && r->control && r->control->fields.disabled == 0 && r->tabStop != 0 &&
            r->kind != KindCaptionButton && r->id != iconId()) {
            found = i;
            break;
        }
    }
    if (found == 0)
        return;
    // Raised before moveFocus, which paints the control. A mouse press sets it back to 0.
    focusCue = 1;
    if (moveFocus(item(found)->control, true, true) != 0)
        takeKeyboardFocus();
}

void SkinWindow::handleChar(int character, int lParam) {
    const int f = focusedItem();
    if (f == 0)
        return;
    // An answer of -1 lets the character through; it then goes to the item focused at that moment,
    // which the callback may have changed.
    if (callbacks.character && callbacks.character(hwnd(), item(f)->id, character, lParam) != -1)
        return;
    sendItemMessage(windowIndex, focusedItem(), ItemCharMessage, character, lParam, PresentSelf);
}

void SkinWindow::handleSysKeyDown(int key, int lParam) {
    (void)lParam;
    // Several controls may share a key. The first candidate that is still on the form, visible and
    // enabled takes it, and the rest are left alone.
    for (int id : acceleratorCandidates(accelerators, key)) {
        const int i = findItemIndex(windowIndex, id);
        const SkinItemRecord* r = item(i);
        if (!r || r->visible == 0 || !r->control || r->control->fields.disabled != 0)
            continue;
        // The click of Enter or Space, without moving the focus; the callback may remove or
        // restack controls, so the control is looked up again for its repaint.
        SkinItem* control = r->control;
        // Copied now, because the click message may change the item list and leave r pointing at
        // nothing.
        const int kind = r->kind;
        sendItemMessage(windowIndex, i, ItemClickMessage, 0, 0, PresentSelf);
        if (callbacks.click)
            callbacks.click(hwnd(), id, control, kind);
        sendItemMessage(windowIndex, itemIndexOf(control), ItemPaintMessage, 0, PaintCurrentState, PresentSelf);
        return;
    }
}

void SkinWindow::handleMouseWheel(int wParam, int lParam) {
    // The position comes in screen pixels; the topmost visible control there gets the turn as it
    // came, disabled or not.
    const int x = pointX(lParam) - record.windowRect.left, y = hiWord(lParam) - record.windowRect.top;
    const int hit = itemAtPoint(windowIndex, x, y);
    if (hit != 0)
        sendItemMessage(windowIndex, hit, ItemWheelMessage, wParam, lParam, PresentInside);
}

int SkinWindow::setAccelerator(int controlId, int key) { return setAcceleratorEntry(accelerators, controlId, key); }

// Clicks a control as a mouse release or the Enter key does. The control's own handler runs first;
// the program's callback follows only if the control is still on the form after that. A hidden or
// inactive control gets neither.
void SkinWindow::clickItem(int itemIndex) {
    const SkinItemRecord* r = item(itemIndex);
    if (!r || r->visible != 1 || !r->control || r->control->fields.active == 0)
        return;
    SkinItem* control = r->control;
    sendItemMessage(windowIndex, itemIndex, ItemClickMessage, 0, 0, PresentSelf);
    const int now = itemIndexOf(control);
    if (now != 0)
        callItem(callbacks.click, now);
}

void SkinWindow::handleSize(int newWidth, int newHeight) {
    if (newWidth == 0 && newHeight == 0)
        return;  // minimised: nothing to draw
    width = newWidth;
    height = newHeight;
    // The buffers take the new size before the callback and the paint, as both may draw over the
    // whole new area.
    if (host)
        host->resizeBuffers(newWidth, newHeight);
    if (callbacks.resize)
        callbacks.resize(hwnd(), newWidth, newHeight);
    // The colour stays what it was: a resize never samples the picture again.
    paint({}, themeColour);
}

MinMaxInfo SkinWindow::minMaxInfo() const {
    MinMaxInfo info;
    if (host) {
        const WindowRect work = host->availableGeometry();
        info.maxLeft = work.left;
        info.maxTop = work.top;
        info.maxWidth = work.width();
        info.maxHeight = work.height();
    }
    // Leaves room for the buttons and 40 pixels more: close, maximise and minimise give 3 * 28 +
    // 11 + 40 = 135.
    info.minWidth = kButtonWidth * static_cast<int>(captionButtons.size()) + ((captionMask & CaptionClose) ? 11 : 0) + 40;
    info.minHeight = 40;
    return info;
}

// Composes the whole form and then shows or fades it in. The order matters: the background with
// the program's drawing is copied to the composition, then caption, controls and frame go on top,
// so the background stays free of them for later partial repaints. Answers false, drawing nothing,
// when the form has no table position, host or surfaces.
bool SkinWindow::paint(const std::optional<std::string>& pictureBytes, std::optional<std::uint32_t> newColour,
                       bool fade) {
    if (windowIndex < 1 || !host || !surfaces)
        return false;
    // A paint replaces whatever fade was still running: the new picture starts from nothing.
    stopFade();
    // Nothing reaches the screen until the whole form is composed.
    fullPaintBusy = 1;
    // Loaded before the colour is chosen, since without a given colour it is sampled from the new
    // picture.
    if (pictureBytes)
        host->loadPicture(*pictureBytes);
    const KitImage* picture = host->backgroundPicture();
    // kNoColour counts as no colour given. With neither a colour nor a picture the theme colour
    // stays as it was.
    if (newColour && *newColour != kNoColour) {
        themeColour = *newColour;
    } else if (picture) {
        const PixelPoint at = colourSamplePoint(static_cast<int>(picture->width()), static_cast<int>(picture->height()));
        themeColour = swapRedBlue(picture->pixel(at.x, at.y));
    }
    zoomed = host->isZoomed();
    const int inset = frameInset(zoomed);
    const bool pictureOnly = frameStyle == kPictureOnly;
    const PixelRect whole{0, 0, width, height};

    host->drawBackground(*this);
    if (callbacks.backgroundPaint)
        callbacks.backgroundPaint(hwnd(), width, height);
    if (!pictureOnly && captionMask != 0 && (captionMask & 1)) {
        host->drawIcon(inset + 6, inset + 6);
        // Repaint 0 changes only the rectangle; the icon control draws later with the others.
        if (icon && icon->isAdded())
            icon->move(inset + 6, inset + 6, {}, {}, 0);
    }
    layoutCaptionButtons(inset);
    // What the program draws when the background is done goes into the background before it is
    // copied, so it shows whole and every partial repaint restores it too.
    if (callbacks.paintDone)
        callbacks.paintDone(hwnd(), width, height);
    surfaces->copyRect(Surface::Background, Surface::Composition, whole);
    title = host->windowText();
    if (!pictureOnly)
        drawCaption(title);
    fullPaintBusy = 0;
    // Present 0 makes the controls draw into the composition without each showing itself, so the
    // form appears in one go. The busy flag is down just for this pass and goes up again until the
    // picture is shown.
    paintItems({}, 0);
    fullPaintBusy = 1;
    const bool layered = record.layeredAlpha != -1;
    // A layered form gets no window region; it gets the shadow rings below instead, when it has an
    // inset and is not picture only.
    if (!layered)
        host->setWindowRegion(regionRect(width, height, inset), frameStyle);
    if (!pictureOnly) {
        surfaces->drawWindowFrame(width, height, inset, frameStyle);
        if (layered && inset > 0)
            host->drawShadow(shadowRings(innerRect(width, height, inset), frameStyle));
    }
    if (fade) {
        // The busy flag is still raised on this return. It falls when the fade ends or is stopped,
        // and until then move changes rectangles without repainting.
        startFade();
        return true;
    }
    presentComposition();
    return true;
}

// Shows the finished composition at once. A layeredAlpha of -1 means an ordinary form, drawn
// straight to its window surface; any other value sends the picture through the layer. Lowering
// the busy flag at the end lets single controls repaint on their own again.
void SkinWindow::presentComposition() {
    const PixelRect whole{0, 0, width, height};
    if (record.layeredAlpha == -1) {
        surfaces->copyRect(Surface::Composition, Surface::Window, whole);
    } else {
        surfaces->copyRect(Surface::Composition, Surface::Layer, whole);
        surfaces->pushLayer(width, height);
    }
    host->showAll();
    fullPaintBusy = 0;
}

void SkinWindow::drawCaption(const std::string& text, bool restoreBackground, bool present) {
    const std::optional<RectF> rect =
        captionRect(width, host ? host->isZoomed() : zoomed, captionMask, static_cast<int>(captionButtons.size()),
                    frameStyle);
    if (!rect || !surfaces || !host)
        return;
    // Wipes the old text first. The full paint leaves this out, because it has just copied the
    // whole background.
    if (restoreBackground)
        surfaces->copyRect(Surface::Background, Surface::Composition, pixelRect(*rect));
    // White text on a dark background and black on a light one, both slightly translucent at alpha
    // 225.
    host->drawCaptionText(*rect, text, argb(backgroundIsDark(*rect) ? 0xFFFFFFu : 0u, 225));
    if (present)
        presentRect(windowIndex, *rect, 1, 0);
}

bool SkinWindow::backgroundIsDark(const RectF& rect) const {
    // One light sample is enough to answer false, so a mixed background gets dark text.
    if (!surfaces)
        return false;
    // The background alone decides: controls and an earlier caption never change the choice.
    for (const PixelPoint& p : captionSamplePoints(rect))
        if (!isDarkColour(surfaces->pixel(Surface::Background, p.x, p.y)))
            return false;
    return true;
}

TimerKey SkinWindow::fadeTimerKey() const { return {hwnd(), this, WindowFadeTimerId}; }

void SkinWindow::startFade() {
    fadeLevel = 0;
    TimerService* timers = windowTable().timers();
    if (!timers) {
        // No clock to fade on: the picture is shown at once.
        presentComposition();
        return;
    }
    const FormHandle form = hwnd();
    // The callback holds the handle and not this: it looks the form up on each tick and does
    // nothing once the form has gone.
    timers->start(fadeTimerKey(), [form] {
        if (SkinWindow* w = skinWindowOf(form))
            w->handleTimer(WindowFadeTimerId, 0);
    });
}

void SkinWindow::stopFade() {
    // The busy flag is lowered only when a fade really ran, so a paint that raised it for its own
    // work is not disturbed.
    if (fadeRunning()) {
        windowTable().timers()->kill(fadeTimerKey());
        fadeLevel = 0;
        fullPaintBusy = 0;
    }
}

bool SkinWindow::fadeRunning() const {
    TimerService* timers = windowTable().timers();
    return timers && timers->running(fadeTimerKey());
}

bool SkinWindow::handleTimer(int timerId, int lParam) {
    (void)lParam;
    // Only the kit's own fade is answered here; any other timer of the form is someone else's and
    // goes on untouched.
    if (timerId != WindowFadeTimerId || !fadeRunning() || !surfaces)
        return false;
    const bool layered = record.layeredAlpha != -1;
    // The push comes before the blend, so a tick shows what the one before left in the layer, and
    // the ending tick still brings out the last blend.
    if (layered)
        surfaces->pushLayer(width, height);
    const FadeTick tick = nextFadeTick(fadeLevel);
    if (tick.ends) {
        // The ending tick blends nothing more; it stops the timer and lets partial repaints
        // through again.
        windowTable().timers()->kill(fadeTimerKey());
        fadeLevel = 0;
        fullPaintBusy = 0;
        return true;
    }
    fadeLevel = tick.level;
    surfaces->blendRect(layered ? Surface::Layer : Surface::Window, {0, 0, width, height}, fadeLevel);
    return true;
}

void SkinWindow::layoutCaptionButtons(int margin) {
    if (captionMask == 0)
        return;
    // Places the buttons from right to left in list order, close first. With width 400 and margin
    // 5, x starts at 392, the close button goes to 353 and reaches 392 with its 39 pixels, and the
    // next one starts at 325.
    int x = truncToInt(static_cast<double>(width) - margin - 3);
    if (captionMask & CaptionClose)
        x -= 11;
    // Saved and put back because paint calls this with the flag already raised, while attachWindow
    // calls it with the flag down.
    const int busy = fullPaintBusy;
    fullPaintBusy = 1;  // only the rectangles move; the caller repaints
    for (auto& b : captionButtons) {
        x -= kButtonWidth;
        b->move(x, margin + 1, {}, {}, 0);
    }
    fullPaintBusy = busy;
}

void SkinWindow::paintItems(std::optional<int> id, std::optional<int> present) {
    const int p = present.value_or(0) != 0 ? PresentSelf : PresentInside;
    if (id) {
        const int i = findItemIndex(windowIndex, *id);
        if (i != 0 && item(i)->visible == 1)
            sendItemMessage(windowIndex, i, ItemPaintMessage, 0, PaintCurrentState, p);
        return;
    }
    const RectF whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
    // Paints from the lowest control to the topmost, so later ones cover earlier ones. The count
    // is read on each round, as a handler may take controls away.
    for (int i = 1; i <= itemCount(); ++i) {
        const SkinItemRecord* r = item(i);
        if (r->visible == 1 && rectsOverlap(r->bounds, whole) == 1)
            sendItemMessage(windowIndex, i, ItemPaintMessage, 0, PaintCurrentState, p);
    }
}

int SkinWindow::layerAlpha(std::optional<int> alpha) {
    // The value counts only for a form that is already layered; an ordinary form ignores it and
    // answers -1.
    if (alpha && record.layeredAlpha != -1) {
        record.layeredAlpha = *alpha;
        paint();
    }
    return record.layeredAlpha;
}

int SkinWindow::styleValue(std::optional<int> stretch) {
    // An unchanged value costs no repaint.
    if (stretch && *stretch != stretchBackground) {
        stretchBackground = *stretch;
        paint();
    }
    return stretchBackground;
}

int SkinWindow::setCaptionButton(int flag, int what, int value, const std::string& text, const RectF& rect) {
    for (auto& b : captionButtons) {
        if (b->flag() != flag)
            continue;
        if (what == 1)
            b->disabled(value != 0 ? 1 : 0);
        else if (what == 2)
            b->text(text);
        else if (what == 3)
            b->move(truncToInt(rect.left), truncToInt(rect.top), truncToInt(rect.width), truncToInt(rect.height), 1);
        return 0;
    }
    return 0;
}

int SkinWindow::captionButtonFlag(int id) const {
    // A button that is not on the form also has id 0, and would match without this check.
    if (id == 0)
        return 0;
    for (const auto& b : captionButtons)
        if (b->id() == id)
            return b->flag();
    return 0;
}

int SkinWindow::captionButtonId(int flag) const {
    for (const auto& b : captionButtons)
        if (b->flag() == flag)
            return b->id();
    return 0;
}

int SkinWindow::resizable(std::optional<int> value) {
    if (value)
        sizingDisabled = 1 - (*value & 1);
    return sizingDisabled;
}

int SkinWindow::movable(std::optional<int> value) {
    if (value)
        dragDisabled = *value;
    return 1 - (dragDisabled & 1);
}

void SkinWindow::setFocusItem(int id) {
    const int i = findItemIndex(windowIndex, id);
    if (i == 0)
        return;
    const SkinItemRecord* r = item(i);
    if (!r->control || r->control->fields.disabled == 1 || r->tabStop == 0)
        return;
    // No focus callback is called for this change, as notify is false, but both the old and the
    // new control are repainted.
    setHoveredItem(moveFocus(r->control, false, true));
}

// Moves the focus and answers the new control's position, or 0 when a handler has removed it
// meanwhile. Focusing the control that already has it skips the loss but can still report the
// gain.
int SkinWindow::moveFocus(SkinItem* next, bool notify, bool paintNext) {
    const int before = focusedItem();
    SkinItem* previous = controlAt(before);
    // The new focus is stored before either control paints, so the old one draws itself without it
    // and the new one with it.
    setFocusedItem(itemIndexOf(next));
    if (previous && previous != next && item(before)->visible == 1) {
        sendItemMessage(windowIndex, before, ItemPaintMessage, 0, PaintFocusLost, PresentSelf);
        if (notify)
            callItem(callbacks.focusLost, itemIndexOf(previous));
    }
    if (paintNext)
        sendItemMessage(windowIndex, itemIndexOf(next), ItemPaintMessage, 0, PaintCurrentState, PresentSelf);
    if (notify)
        callItem(callbacks.focusGained, itemIndexOf(next));
    return itemIndexOf(next);
}

SkinWindow* skinWindowOf(FormHandle hwnd) { return windowAt(windowIndexOfHwnd(hwnd)); }

SkinWindow* attachWindow(FormHost& host, const AttachOptions& options, const KitImage* background) {
    const FormHandle h = host.formHandle();
    // Attaching a form twice gives back the first window, and the new options are ignored.
    if (SkinWindow* existing = skinWindowOf(h))
        return existing;
    std::uint32_t colour = 0;
    if (options.colour) {
        colour = *options.colour;
    } else if (background) {
        const int w = static_cast<int>(background->width()), ht = static_cast<int>(background->height());
        // Samples at 85 percent of both sides: a picture of 200 by 100 is read at (170, 85). With
        // neither colour nor picture the colour is 0.
        colour = swapRedBlue(background->pixel(w * 85 / 100, ht * 85 / 100));
    }
    // Without a mask from the program the buttons follow what the form itself allows; a form
    // without the maximise hint gets no maximise button.
    const int mask = options.captionMask ? *options.captionMask
                                         : 1 | 2 | CaptionClose | (host.hasMaximiseHint() ? CaptionMaximise : 0) |
                                               (host.hasMinimiseHint() ? CaptionMinimise : 0);
    kitState().tooltip.attachTo(h);

    auto made = std::make_unique<SkinWindow>(h);
    SkinWindow* w = made.get();
    w->host = &host;
    w->captionMask = mask;
    w->themeColour = colour;
    w->sizingDisabled = options.sizingDisabled;
    w->dragDisabled = options.dragDisabled;
    w->edgeGradient = options.edgeGradient;
    w->frameStyle = options.cornerValue;
    w->stretchBackground = options.stretchBackground;
    w->record.fadeEnabled = options.animateItems;
    w->record.layeredAlpha = options.layerAlpha;
    w->surfaces = host.surfaces();
    // The host is held by reference here and by pointer in w->host, so it has to outlive the
    // window object.
    w->releaseCapture = [&host] { host.releaseMouse(); };
    w->record.windowRect = host.geometry();
    w->zoomed = host.isZoomed();
    w->width = w->record.windowRect.width();
    w->height = w->record.windowRect.height();
    // The table takes ownership while w stays valid, as only the unique_ptr moves. This must come
    // before any control is made, because addToWindow finds the form through its handle.
    windowTable().openWindow(std::move(made));
    menuTakeover().formOpened(skinnedFormCount());

    if (mask != 0) {
        const int m = frameInset(w->zoomed);
        // Made first and placed after, as every later layout places them; the paint below draws
        // them with the rest of the form, so they draw nothing while made.
        w->fullPaintBusy = 1;
        auto addButton = [&](int flag, int bw) {
            w->captionButtons.push_back(kindFactory().makeCaptionButton());
            w->captionButtons.back()->create(h, 0, m + 1, bw, kButtonHeight, flag);
        };
        // The order made here is the order from the right edge: layoutCaptionButtons relies on the
        // wide close button being first.
        if (mask & CaptionClose)
            addButton(CaptionClose, kCloseWidth);
        for (int flag : {CaptionMaximise, CaptionMinimise, CaptionMenu, CaptionSkin, CaptionAbout})
            if (mask & flag)
                addButton(flag, kButtonWidth);
        w->fullPaintBusy = 0;
        w->layoutCaptionButtons(m);
        if (mask & 1) {
            w->icon = kindFactory().makeIcon();
            w->icon->create(h, {static_cast<float>(m + 6), static_cast<float>(m + 6), kIconSize, kIconSize});
        }
        // popMenuAt opens nothing without this flag, so a form with an empty mask has no system
        // menu.
        w->systemMenu = true;
    }
    // Set-up shows the form at once, in the colour it was given or sampled; only a new picture
    // asked for later fades in.
    w->paint({}, w->themeColour);
    return w;
}

// Takes the skin off a form; a handle that is not skinned is ignored. Tooltip, timers and mouse
// capture are given up while the window object still exists, since they need its pointer or its
// host.
void detachWindow(FormHandle hwnd) {
    const int index = windowIndexOfHwnd(hwnd);
    SkinWindow* w = windowAt(index);
    if (!w)
        return;
    kitState().tooltip.removeTool(hwnd);
    w->focusCue = 0;
    w->mouseTracking = 0;
    w->accelerators.clear();
    // A fade still running dies with the window object it belongs to.
    if (TimerService* timers = windowTable().timers())
        timers->killAll(hwnd, w);
    if (w->captureFlag != 0 && w->host)
        w->host->releaseMouse();
    // The window object ends here, so w must not be used afterwards. The menu takeover is told
    // next and gets the count without this form.
    windowTable().closeWindow(index);
    menuTakeover().formClosed(skinnedFormCount());
}

}  // namespace skin
