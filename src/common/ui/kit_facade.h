#pragma once
// The few operations of the drawn-control kit that the skinned windows of every module use: attach a surface to a
// window, create drawn items on it, change their captions, images, visibility and place, and get
// click and resize callbacks. On a skinned window every item, the tab control included, is drawn
// by the kit; an item made before the window is skinned is kept and drawn once it is, except a tab
// control, which is then a plain Qt tab control.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/core/kit_layout.h"

class QLabel;
class QWidget;

namespace skin {
class FormAdaptor;
class SkinItem;
class PictureItem;
class TabControlItem;
}  // namespace skin

namespace common {

// Item kinds as the click callback reports them: the kit's own numbers.
enum class KitKind : int {
    CaptionButton = 1, StyledButton = 2, TextButton = 3, Picture = 4, ImageButton = 7, CheckBox = 10, Round = 11,
    Tab = 13
};

// Caption-button flags of the attach mask.
inline constexpr int kCaptionClose = 4, kCaptionMaximise = 8, kCaptionMinimise = 16, kCaptionMenu = 32,
                     kCaptionBackground = 64, kCaptionAbout = 128;
// Every caption button; 0 for none.
inline constexpr int kCaptionAll = 255, kCaptionNone = 0;

// Colours are 0xRRGGBB with an alpha 0..255; the kit never draws fully opaque (255 is 254).
struct KitColour {
    unsigned rgb = 0;
    int alpha = 254;
};

// The values an attach may give; what is not given takes the kit's default.
struct KitAttachOptions {
    std::optional<unsigned> colour{};    // 0xRRGGBB; taken from the picture when not given
    std::optional<int> captionMask{};    // icon, title and close, plus the window's maximise and minimise
    int layerAlpha = -1;                 // -1 an ordinary window
    int stretchBackground = 0;
    int cornerValue = 5;                 // 0 square, 1 picture only, else the rounding
    int animateItems = 1;
    int sizingDisabled = 0;
    int dragDisabled = 0;
    int edgeGradient = 1;
};

// Face "", size 12 and not bold draw in the kit's default font; anything else in a font of the
// item's own (sizes in pixels).
struct KitText {
    KitColour colour;
    int fontSize = 12;
    std::string fontFace;  // "" for the system's caption face
    bool bold = false;
    // 0..2 left, centre, right on the top line; 3..5 the same, centred vertically.
    int alignment = 3;
};

class KitSurface : public QObject {
    Q_OBJECT
public:
    using ClickCallback = std::function<void(int controlId, int value, KitKind kind)>;
    using ResizeCallback = std::function<void(int width, int height)>;
    using TabChangedCallback = std::function<void(int tab)>;

    explicit KitSurface(QWidget* window);
    ~KitSurface() override;

    // Makes the window a skinned, frameless window drawn by the kit: the picture as its background,
    // the caption buttons of the mask (close, maximise and minimise act on the window themselves;
    // every caption button also reaches the click callback), dragged by its background. Attaching
    // again only paints the picture.
    void attach(const std::string& backgroundBytes, int captionMask);
    void attach(const std::string& backgroundBytes, const KitAttachOptions& options);
    // A new skin picture, faded in with its colour taken from it. A picture that is missing or does
    // not decode is replaced by the kit's own.
    void paint(const std::string& backgroundBytes);
    // A new picture is still fading in.
    bool fading() const;
    bool attached() const;

    void setClickCallback(ClickCallback cb) { click_ = std::move(cb); }
    void setResizeCallback(ResizeCallback cb) { resize_ = std::move(cb); }

    // Every create returns the item's id; findItem finds it again by its name.
    int createImageButton(const std::string& name, const std::string& caption, ItemRect r,
                          const std::string& imageBytes, bool imageAbove, const KitText& text);
    int createTextButton(const std::string& name, const std::string& caption, ItemRect r, const KitText& text);
    int createStyledButton(const std::string& name, const std::string& caption, ItemRect r, const KitText& text);
    int createPicture(const std::string& name, ItemRect r, const std::string& imageBytes);
    int createCheckBox(const std::string& name, const std::string& caption, ItemRect r, bool checked,
                       const KitText& text);
    // A check box: a click toggles it. Reported with KitKind::CheckBox.
    // A round (radio) item: a click on an unchecked one checks it and unchecks the other round items
    // of the window; a click on a checked one changes nothing. Reported with KitKind::Round.
    int createRoundItem(const std::string& name, const std::string& caption, ItemRect r, bool checked,
                        const KitText& text);

    // A tab control: a strip of tabs over one page area. Each tab has the controls of its page,
    // shown while the tab is current and hidden otherwise. Tabs count from 1.
    int createTabControl(const std::string& name, ItemRect r);
    // Appends a tab and makes it the current one, as a click on it would; returns its number (0
    // when id is no tab control).
    int addTab(int id, const std::string& caption);
    // The current tab; 1 while there are none yet, 0 when id is no tab control.
    int currentTab(int id) const;
    // Makes tab n current; a number out of range changes nothing.
    void setCurrentTab(int id, int n);
    int tabCount(int id) const;
    // Called with the new tab's number after the current tab changed.
    void setTabChangedCallback(int id, TabChangedCallback cb);
    // Puts a control of this surface, or a widget of the window, on the page of a tab; a control
    // put on a tab that is not current is hidden at once.
    void attachToTab(int id, int tab, int controlId);
    void attachWidgetToTab(int id, int tab, QWidget* w);

    std::string caption(int id) const;
    void setCaption(int id, const std::string& text);
    bool visible(int id) const;
    void setVisible(int id, bool on);
    void move(int id, ItemRect r);
    ItemRect rect(int id) const;
    void setImage(int id, const std::string& imageBytes);
    void setDisabled(int id, bool on);
    bool disabled(int id) const;
    // Puts the item on top of the others.
    void raise(int id);
    // The id of the item made with that name, 0 for none.
    int findItem(const std::string& name) const;
    // Check boxes and round items.
    bool checked(int id) const;
    void setChecked(int id, bool on);
    // The tip shown when the pointer rests on the item; "" for none.
    void setTip(int id, const std::string& text);
    // The colour of a button's caption (an image, text or styled button).
    KitColour textColour(int id) const;
    void setTextColour(int id, KitColour colour);
    // What lies behind the item's caption as the kit draws it, averaged to one 0xRRGGBB colour:
    // the background picture where the item stands at the window's present size, under a styled
    // button's own shading. Nothing for an unknown item.
    std::optional<unsigned> captionBackdrop(int id) const;

    // The flag of a caption button, 0 for any other id.
    int captionButtonFlag(int id) const;
    int captionButtonId(int flag) const;

    QWidget* window() const { return window_; }
    // Every item's id, in creation order.
    std::vector<int> itemIds() const;
    // The item the kit finds at a point of the skinned window (the topmost visible one), 0 for none.
    int itemAt(int x, int y) const;
    // Where the kit draws an item's caption and the size the caption takes there in the item's font;
    // nothing for an item without a caption or while the window is not skinned. The width is the
    // measured one; the height is the lines at the font's pixel size, since the measured line box
    // carries the font's leading, which no glyph reaches into.
    struct CaptionFit {
        std::string text;
        ItemRect room;
        unsigned colour = 0;   // the caption's, 0xRRGGBB
        int alignment = 0;     // as KitText's: 0..2 left, centre, right on the top line, 3..5 centred vertically
        bool textOnly = false; // a caption drawn on its own (a text button), not on a control's face
        double needWidth = 0, needHeight = 0;
        double roomWidth = 0, roomHeight = 0;
        bool fits() const { return needWidth <= roomWidth + 0.5 && needHeight <= roomHeight + 0.5; }
    };
    std::optional<CaptionFit> captionFit(int id) const;
    // The headers of a tab control drawn by the kit along the top or bottom, each with the box its
    // caption is drawn in and the caption's measured width; headers scrolled out of the strip's
    // view are left out, and nothing comes for another item or a plain tab control.
    struct TabCaption {
        std::string text;
        ItemRect header;    // as drawn on the window, its frame lines included
        ItemRect box;       // where the caption is drawn in it
        int alignment = 0;  // as KitText's
        double needWidth = 0;
    };
    std::vector<TabCaption> tabCaptions(int id) const;

    // Sends a click as the kit would (also used by keyboard accelerators and tests).
    void emitClick(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An item with what makes it again whenever the window is skinned anew.
    struct Item {
        QWidget* widget = nullptr;  // the plain tab control of a window not skinned when it was made
        KitKind kind = KitKind::TextButton;
        int captionFlag = 0;
        std::string name;
        std::string caption;
        ItemRect rect;
        KitText text;
        std::string imageBytes;
        bool imageAbove = false;
        bool visible = true;
        bool disabled = false;
        bool checked = false;
        std::string tip;  // the base text the kit shows on hover
        std::shared_ptr<skin::SkinItem> control;  // the kit's item; kept while the window is unskinned
    };
    struct TabPages {
        std::vector<std::vector<QPointer<QWidget>>> pages;  // per tab, what its page shows
        TabChangedCallback changed;
        // The kit's tab control on a skinned window; the pages above serve a plain one.
        std::shared_ptr<skin::TabControlItem> kit;
    };
    int add(QWidget* w, KitKind kind, int captionFlag = 0);
    // Keeps a kit item and makes it on the window when skinned.
    int addKitItem(KitKind kind, const std::string& name, const std::string& caption, ItemRect r,
                   const KitText& text);
    // Makes the item on the window at once when it is skinned already.
    void makeNow(int id);
    // (Re)makes the item's kit control on the skinned window.
    void makeControl(Item& item);
    static bool isKitItem(const Item& item);
    skin::SkinItem* kitItem(int id) const;
    // A check box's or round item's state, as the kit holds it once the item was made.
    static bool checkedOf(const Item& item);
    QWidget* widget(int id) const;
    // Shows the controls of the new current tab, hides the others' and tells the callback.
    void selectTab(int id, int index);
    TabPages* tabPages(int id);
    const TabPages* tabPages(int id) const;
    // The window object was (re)made: hooks, caption buttons and pictures follow it.
    // Answers whether it made any kit control, which the window then has to draw.
    bool wireKit();
    // Gives the captions standing on the picture a colour that reads on it.
    void fitCaptionColours();
    void kitClicked(int kitId, int kind);
    // The kit's item for a facade id: its position in the window's list, 0 for none.
    int kitIndexOf(int id) const;

    QWidget* window_ = nullptr;
    QLabel* background_ = nullptr;
    QImage picture_;          // the background picture as the kit was given it
    bool stretched_ = false;  // drawn stretched over the whole window
    bool fallback_ = false;   // no usable skin picture: the gradient made to the window's width
    QPointer<skin::FormAdaptor> adaptor_;  // a child of the window
    std::map<int, Item> items_;
    std::map<int, TabPages> tabs_;
    // Kit items on tab pages: per tab control, (tab, item id).
    std::map<int, std::vector<std::pair<int, int>>> tabItems_;
    int nextId_ = 1;
    ClickCallback click_;
    ResizeCallback resize_;
};

}  // namespace common
