#include "common/ui/kit_facade.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QToolButton>
#include <string>

#include "runtime/ui/controls.h"
#include "runtime/ui/make_control.h"
#include "skin/skin.h"

namespace common {

namespace {

QPixmap pixmapFrom(const std::string& bytes) {
    QPixmap pm;
    if (!bytes.empty()) pm.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
    return pm;
}

// The smallest size fitText goes down to; below it a caption is cut rather than unreadable.
constexpr int kMinFontSize = 7;

QString styleFor(const KitText& t, int pointSize) {
    const int r = (t.colour.rgb >> 16) & 0xFF, g = (t.colour.rgb >> 8) & 0xFF, b = t.colour.rgb & 0xFF;
    QString s = QStringLiteral("color: rgba(%1,%2,%3,%4); background: transparent;")
                    .arg(r)
                    .arg(g)
                    .arg(b)
                    .arg(t.colour.alpha);
    s += QStringLiteral(" font-size: %1pt;").arg(pointSize);
    if (!t.fontFace.empty()) s += QStringLiteral(" font-family: \"%1\";").arg(QString::fromStdString(t.fontFace));
    if (t.bold) s += QStringLiteral(" font-weight: bold;");
    return s;
}

QRect toQRect(ItemRect r) { return {r.x, r.y, r.w, r.h}; }

int askedSize(const KitText& t) { return t.fontSize > 0 ? t.fontSize : 12; }

QString styleSheetFor(KitKind kind, const KitText& t, int pointSize) {
    if (kind == KitKind::ImageButton) return QStringLiteral("QToolButton { %1 border: none; }").arg(styleFor(t, pointSize));
    return styleFor(t, pointSize);
}

Qt::Alignment alignmentFor(int code) {
    Qt::Alignment a;
    switch (code % 3) {
    case 0: a = Qt::AlignLeft; break;
    case 1: a = Qt::AlignHCenter; break;
    default: a = Qt::AlignRight; break;
    }
    return a | (code >= 3 ? Qt::AlignVCenter : Qt::AlignTop);
}

// Used when the skin picture is missing or unreadable: the tiles draw light
// text meant for a dark picture, which would vanish on the plain window colour.
QPixmap fallbackBackground() {
    QPixmap pm(800, 600);
    QPainter painter(&pm);
    skin::drawFallbackBackground(painter, pm.rect());
    return pm;
}

}  // namespace

KitSurface::KitSurface(QWidget* window) : QObject(window), window_(window) {
    skin::kitStartUp();  // once, for the first surface: the main window's
    background_ = rt::makeControl<QLabel>(window, "kitBackground");
    background_->setScaledContents(true);
    background_->lower();
    background_->setGeometry(0, 0, window->width(), window->height());
    // The surface is attached to a window that may already be on screen, where a
    // new child stays hidden until shown.
    background_->show();
    window->installEventFilter(this);
}

KitSurface::~KitSurface() {
    if (window_) window_->removeEventFilter(this);
    // The window object may outlive this surface for a moment; it must not call back into it.
    if (adaptor_) {
        adaptor_->setOnAttached(nullptr);
        if (skin::SkinWindow* w = adaptor_->window()) {
            w->callbacks.click = nullptr;
            w->callbacks.resize = nullptr;
        }
    }
}

void KitSurface::attach(const std::string& backgroundBytes, int captionMask) {
    attach(backgroundBytes, KitAttachOptions{.captionMask = captionMask});
}

void KitSurface::attach(const std::string& backgroundBytes, const KitAttachOptions& options) {
    if (adaptor_) {
        paint(backgroundBytes);
        return;
    }
    skin::AttachOptions a;
    if (options.colour) {
        a.colour = skin::swapRedBlue(*options.colour);  // 0xRRGGBB to the kit's 0x00BBGGRR
    }
    a.captionMask = options.captionMask;
    a.layerAlpha = options.layerAlpha;
    a.stretchBackground = options.stretchBackground;
    a.cornerValue = options.cornerValue;
    a.animateItems = options.animateItems;
    a.sizingDisabled = options.sizingDisabled;
    a.dragDisabled = options.dragDisabled;
    a.edgeGradient = options.edgeGradient;
    // The kit draws the whole window now, background included.
    background_->hide();
    adaptor_ = new skin::FormAdaptor(window_, QByteArray::fromStdString(backgroundBytes), a);
    adaptor_->setFallbackBackground(skin::drawFallbackBackground);
    adaptor_->setOnAttached([this] { wireKit(); });
    wireKit();
    if (skin::SkinWindow* w = adaptor_->window()) w->paint();
}

bool KitSurface::attached() const { return adaptor_ && adaptor_->attached(); }

void KitSurface::wireKit() {
    skin::SkinWindow* w = adaptor_ ? adaptor_->window() : nullptr;
    if (!w) return;
    w->callbacks.click = [this](skin::FormHandle, int kitId, skin::SkinItem*, int kind) { kitClicked(kitId, kind); };
    w->callbacks.resize = [this](skin::FormHandle, int width, int height) {
        if (resize_) resize_(width, height);
    };
    // Caption buttons are known here by their flag; the kit makes them anew with each window object.
    for (const auto& b : w->captionButtons)
        if (!captionButtonId(b->flag())) add(nullptr, KitKind::CaptionButton, b->flag());
    for (auto& [id, item] : items_) {
        if (item.kind != KitKind::Picture || !item.picture || item.picture->isAdded()) continue;
        auto picture = std::make_shared<skin::PictureItem>();
        const ItemRect r = item.pictureRect;
        picture->create(window_, {float(r.x), float(r.y), float(r.w), float(r.h)},
                        QByteArray::fromStdString(item.pictureBytes), 0, 0, item.pictureVisible ? 1 : 0);
        picture->tag(item.pictureName);
        if (item.pictureDisabled) picture->disabled(1);
        item.picture = picture;
    }
}

void KitSurface::kitClicked(int kitId, int kind) {
    skin::SkinWindow* w = adaptor_ ? adaptor_->window() : nullptr;
    if (!w || !click_) return;
    int id = 0;
    if (kind == skin::KindCaptionButton) {
        id = captionButtonId(w->captionButtonFlag(kitId));
    } else {
        for (const auto& [facadeId, item] : items_)
            if (item.picture && item.picture->id() == kitId) id = facadeId;
    }
    if (id == 0) return;  // the caption icon, which the window itself answers
    click_(id, 0, items_.at(id).kind);
}

int KitSurface::kitIndexOf(int id) const {
    skin::SkinWindow* w = adaptor_ ? adaptor_->window() : nullptr;
    auto it = items_.find(id);
    if (!w || it == items_.end()) return 0;
    if (it->second.kind == KitKind::CaptionButton && !it->second.widget)
        return skin::findItemIndex(w->windowIndex, w->captionButtonId(it->second.captionFlag));
    if (it->second.picture && it->second.picture->isAdded())
        return w->itemIndexOf(it->second.picture.get());
    return 0;
}

void KitSurface::paint(const std::string& backgroundBytes) {
    if (adaptor_) {
        adaptor_->setPicture(QByteArray::fromStdString(backgroundBytes));
        return;
    }
    QPixmap pm = pixmapFrom(backgroundBytes);
    background_->setPixmap(pm.isNull() ? fallbackBackground() : pm);
}

int KitSurface::add(QWidget* w, KitKind kind, int captionFlag) {
    const int id = nextId_++;
    Item& item = items_[id];
    item.widget = w;
    item.kind = kind;
    item.captionFlag = captionFlag;
    return id;
}

int KitSurface::addStyled(QWidget* w, KitKind kind, const KitText& text) {
    const int id = add(w, kind);
    Item& item = items_[id];
    item.styled = true;
    item.text = text;
    fitText(id);
    return id;
}

void KitSurface::fitText(int id) {
    auto it = items_.find(id);
    if (it == items_.end() || !it->second.styled) return;
    const Item& item = it->second;
    QWidget* w = item.widget;
    int width = w->width(), height = w->height();
    if (auto* b = qobject_cast<QToolButton*>(w)) {
        width -= 4;  // the button's own margins
        if (!b->icon().isNull()) {
            if (b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) height -= b->iconSize().height() + 4;
            else width -= b->iconSize().width() + 4;
        }
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        width -= 22;  // the check indicator and its gap
    }
    QString text = QString::fromStdString(caption(id));
    text.remove(QLatin1Char('\r'));
    QFont font = w->font();
    if (!item.text.fontFace.empty()) font.setFamily(QString::fromStdString(item.text.fontFace));
    font.setBold(item.text.bold);
    int size = askedSize(item.text);
    for (; size > kMinFontSize; --size) {
        font.setPointSize(size);
        const QRect need = QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignLeft | Qt::AlignTop, text);
        if (need.width() <= width && need.height() <= height) break;
    }
    w->setStyleSheet(styleSheetFor(item.kind, item.text, size));
}

int KitSurface::createImageButton(const std::string& name, const std::string& caption, ItemRect r,
                                  const std::string& imageBytes, bool imageAbove, const KitText& text) {
    auto* b = rt::makeControl<QToolButton>(window_, name.c_str(), toQRect(r), caption.c_str());
    b->setAutoRaise(true);
    b->setToolButtonStyle(imageAbove ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    const int id = addStyled(b, KitKind::ImageButton, text);
    setImage(id, imageBytes);
    connect(b, &QToolButton::clicked, this, [this, id] { emitClick(id); });
    b->show();
    return id;
}

int KitSurface::createTextButton(const std::string& name, const std::string& caption, ItemRect r,
                                 const KitText& text) {
    auto* l = rt::makeControl<QLabel>(window_, name.c_str(), toQRect(r), caption.c_str());
    l->setAlignment(alignmentFor(text.alignment));
    l->show();
    return addStyled(l, KitKind::TextButton, text);
}

int KitSurface::createStyledButton(const std::string& name, const std::string& caption, ItemRect r,
                                   const KitText& text) {
    auto* b = rt::makeControl<QPushButton>(window_, name.c_str(), toQRect(r), caption.c_str());
    Q_UNUSED(text);
    b->setAutoDefault(false);
    const int id = add(b, KitKind::StyledButton);
    connect(b, &QPushButton::clicked, this, [this, id] { emitClick(id); });
    b->show();
    return id;
}

int KitSurface::createPicture(const std::string& name, ItemRect r, const std::string& imageBytes) {
    if (attached()) {
        auto picture = std::make_shared<skin::PictureItem>();
        picture->create(window_, {float(r.x), float(r.y), float(r.w), float(r.h)}, QByteArray::fromStdString(imageBytes));
        picture->tag(name);
        const int id = add(nullptr, KitKind::Picture);
        Item& item = items_[id];
        item.picture = picture;
        item.pictureRect = r;
        item.pictureBytes = imageBytes;
        item.pictureName = name;
        return id;
    }
    auto* l = rt::makeControl<QLabel>(window_, name.c_str(), toQRect(r));
    l->setScaledContents(true);
    l->setPixmap(pixmapFrom(imageBytes));
    l->show();
    return add(l, KitKind::Picture);
}

int KitSurface::createCheckBox(const std::string& name, const std::string& caption, ItemRect r, bool checked,
                               const KitText& text) {
    auto* c = rt::makeControl<QCheckBox>(window_, name.c_str(), toQRect(r), caption.c_str());
    c->setChecked(checked);
    c->show();
    return addStyled(c, KitKind::CheckBox, text);
}

int KitSurface::createRoundItem(const std::string& name, const std::string& caption, ItemRect r, bool checked,
                                const KitText& text) {
    auto* b = rt::makeControl<QRadioButton>(window_, name.c_str(), toQRect(r), caption.c_str());
    // The group is kept here: Qt lets a lone radio button be clicked off again.
    b->setAutoExclusive(false);
    b->setChecked(checked);
    b->show();
    const int id = addStyled(b, KitKind::Round, text);
    connect(b, &QRadioButton::clicked, this, [this, id, b] {
        if (!b->isChecked()) {
            b->setChecked(true);  // a click on a checked item changes nothing
        } else {
            for (const auto& [other, item] : items_)
                if (other != id && item.kind == KitKind::Round)
                    if (auto* o = qobject_cast<QRadioButton*>(item.widget)) o->setChecked(false);
        }
        emitClick(id);
    });
    return id;
}

int KitSurface::createTabControl(const std::string& name, ItemRect r) {
    if (attached()) {
        auto kitTabs = std::make_shared<skin::TabControlItem>();
        kitTabs->create(window_, r.x, r.y, r.w, r.h);
        kitTabs->tag(name);
        const int id = add(nullptr, KitKind::Tab);
        tabs_[id] = TabPages{};
        tabs_[id].kit = kitTabs;
        return id;
    }
    auto* tabs = rt::makeControl<rt::TabControl>(window_, name.c_str(), toQRect(r));
    // The pages stay empty: the controls they show are the window's own, standing over them.
    tabs->lower();
    background_->lower();
    tabs->show();
    const int id = add(tabs, KitKind::Tab);
    tabs_[id] = TabPages{};
    connect(tabs, &QTabWidget::currentChanged, this, [this, id](int index) { selectTab(id, index); });
    return id;
}

KitSurface::TabPages* KitSurface::tabPages(int id) {
    auto it = tabs_.find(id);
    return it == tabs_.end() ? nullptr : &it->second;
}

const KitSurface::TabPages* KitSurface::tabPages(int id) const {
    auto it = tabs_.find(id);
    return it == tabs_.end() ? nullptr : &it->second;
}

int KitSurface::addTab(int id, const std::string& caption) {
    TabPages* t = tabPages(id);
    if (t && t->kit) return t->kit->addTab(caption) != 0 ? t->kit->tabCount() : 0;
    auto* tabs = qobject_cast<rt::TabControl*>(widget(id));
    if (!t || !tabs) return 0;
    t->pages.emplace_back();
    // The first tab becomes current by itself; a later one is made current here.
    const int index = tabs->addPage(caption);
    if (tabs->currentIndex() != index) tabs->setCurrentIndex(index);
    return index + 1;
}

int KitSurface::currentTab(int id) const {
    if (const TabPages* t = tabPages(id); t && t->kit) return t->kit->currentTab();
    auto* tabs = qobject_cast<rt::TabControl*>(widget(id));
    if (!tabPages(id) || !tabs) return 0;
    return tabs->count() == 0 ? 1 : tabs->currentIndex() + 1;
}

void KitSurface::setCurrentTab(int id, int n) {
    if (TabPages* t = tabPages(id); t && t->kit) {
        t->kit->currentTab(n);
        return;
    }
    auto* tabs = qobject_cast<rt::TabControl*>(widget(id));
    if (!tabPages(id) || !tabs || n < 1 || n > tabs->count()) return;
    tabs->setCurrentIndex(n - 1);
}

int KitSurface::tabCount(int id) const {
    if (const TabPages* t = tabPages(id); t && t->kit) return t->kit->tabCount();
    auto* tabs = qobject_cast<rt::TabControl*>(widget(id));
    return tabPages(id) && tabs ? tabs->count() : 0;
}

void KitSurface::setTabChangedCallback(int id, TabChangedCallback cb) {
    TabPages* t = tabPages(id);
    if (!t) return;
    if (t->kit) t->kit->setChangedCallback(cb);
    t->changed = std::move(cb);
}

void KitSurface::attachToTab(int id, int tab, int controlId) {
    if (TabPages* t = tabPages(id); t && t->kit) {
        if (controlId == id) return;
        // A kit item is attached by its id on the window, any other item by its widget.
        if (const int index = kitIndexOf(controlId)) {
            t->kit->attachControl(tab, adaptor_->window()->item(index)->id);
        } else if (QWidget* w = widget(controlId)) {
            t->kit->attachWindow(tab, w);
        }
        return;
    }
    if (QWidget* w = widget(controlId); w && controlId != id) attachWidgetToTab(id, tab, w);
}

void KitSurface::attachWidgetToTab(int id, int tab, QWidget* w) {
    TabPages* t = tabPages(id);
    if (t && t->kit) {
        if (w) t->kit->attachWindow(tab, w);
        return;
    }
    if (!t || !w || tab < 1 || tab > static_cast<int>(t->pages.size())) return;
    t->pages[tab - 1].emplace_back(w);
    if (tab != currentTab(id)) w->hide();
}

void KitSurface::selectTab(int id, int index) {
    TabPages* t = tabPages(id);
    if (!t || index < 0 || index >= static_cast<int>(t->pages.size())) return;
    for (int k = 0; k < static_cast<int>(t->pages.size()); ++k)
        if (k != index)
            for (const auto& w : t->pages[k])
                if (w) w->hide();
    for (const auto& w : t->pages[index])
        if (w) w->show();
    if (t->changed) t->changed(index + 1);
}

QWidget* KitSurface::widget(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second.widget;
}

std::string KitSurface::caption(int id) const {
    QWidget* w = widget(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    return {};
}

void KitSurface::setCaption(int id, const std::string& text) {
    QWidget* w = widget(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(QString::fromStdString(text));
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(QString::fromStdString(text));
    fitText(id);
}

// Visibility is the item's own flag, so it reads back the same whether or not the window is shown.
bool KitSurface::visible(int id) const {
    if (auto it = items_.find(id); it != items_.end() && it->second.picture) return it->second.pictureVisible;
    QWidget* w = widget(id);
    return w && !w->isHidden();
}

void KitSurface::setVisible(int id, bool on) {
    if (auto it = items_.find(id); it != items_.end() && it->second.picture) {
        it->second.pictureVisible = on;
        if (it->second.picture->isAdded()) it->second.picture->visible(on ? 1 : 0);
        return;
    }
    if (QWidget* w = widget(id)) w->setVisible(on);
}

void KitSurface::move(int id, ItemRect r) {
    if (auto it = items_.find(id); it != items_.end() && it->second.picture) {
        it->second.pictureRect = r;
        if (it->second.picture->isAdded()) it->second.picture->move(r.x, r.y, r.w, r.h);
        return;
    }
    if (QWidget* w = widget(id)) w->setGeometry(toQRect(r));
    fitText(id);
}

ItemRect KitSurface::rect(int id) const {
    if (auto it = items_.find(id); it != items_.end() && it->second.picture) return it->second.pictureRect;
    QWidget* w = widget(id);
    if (!w) return {};
    const QRect g = w->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void KitSurface::setImage(int id, const std::string& imageBytes) {
    if (auto it = items_.find(id); it != items_.end() && it->second.picture) {
        it->second.pictureBytes = imageBytes;
        if (it->second.picture->isAdded()) it->second.picture->loadImage(QByteArray::fromStdString(imageBytes));
        return;
    }
    auto* b = qobject_cast<QToolButton*>(widget(id));
    if (!b) return;
    const QPixmap pm = pixmapFrom(imageBytes);
    b->setIcon(QIcon(pm));
    if (!pm.isNull()) b->setIconSize(pm.size());
    fitText(id);
}

void KitSurface::setDisabled(int id, bool on) {
    if (auto it = items_.find(id); it != items_.end() && it->second.picture) {
        it->second.pictureDisabled = on;
        if (it->second.picture->isAdded()) it->second.picture->disabled(on ? 1 : 0);
        return;
    }
    if (QWidget* w = widget(id)) w->setDisabled(on);
}

bool KitSurface::checked(int id) const {
    auto* c = qobject_cast<QAbstractButton*>(widget(id));
    return c && c->isCheckable() && c->isChecked();
}

void KitSurface::setChecked(int id, bool on) {
    if (auto* c = qobject_cast<QCheckBox*>(widget(id))) c->setChecked(on);
    else if (auto* b = qobject_cast<QRadioButton*>(widget(id))) b->setChecked(on);
}

int KitSurface::captionButtonFlag(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? 0 : it->second.captionFlag;
}

int KitSurface::captionButtonId(int flag) const {
    for (const auto& [id, item] : items_)
        if (item.captionFlag == flag) return id;
    return 0;
}

void KitSurface::emitClick(int id) {
    // A kit item is clicked as its accelerator would: its own click (a caption button's command),
    // then the click callback.
    if (const int index = kitIndexOf(id)) {
        adaptor_->window()->clickItem(index);
        return;
    }
    auto it = items_.find(id);
    if (it == items_.end() || !click_) return;
    click_(id, 0, it->second.kind);
}

void KitSurface::placeCaptionButtons() {
    int x = window_->width() - 4;
    for (int flag : {kCaptionAbout, kCaptionBackground, kCaptionMenu}) {
        if (QWidget* b = widget(captionButtonId(flag))) {
            x -= b->width();
            b->move(x, 2);
            b->raise();
        }
    }
}

bool KitSurface::eventFilter(QObject* watched, QEvent* event) {
    // A skinned window's size reaches the resize callback through the kit.
    if (watched == window_ && event->type() == QEvent::Resize && !adaptor_) {
        background_->setGeometry(0, 0, window_->width(), window_->height());
        placeCaptionButtons();
        if (resize_) resize_(window_->width(), window_->height());
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace common
