#pragma once

#include "core/ValueListView.h"
#include "ui/ValueListKinds.h"

#include <QTimer>
#include <QWidget>

class QCalendarWidget;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QScrollBar;
class TCustomButton;
class TZelPopupForm;

// A list of captions and values in categories that fold. It draws the rows itself and lays editors over the
// selected one. The rows belong to the caller and must outlive the list, whose destructor drops their
// options.
//
// An event's handler may show boxes, handle messages, change the rows and raise. What it raises is shown in
// an error box and rejects the edit. The list takes no input until the handler has returned.
class TClsValueList : public QWidget, public TValueListView {
    Q_OBJECT

public:
    explicit TClsValueList(QWidget* parent = nullptr);
    ~TClsValueList() override;

    // A typed value was accepted.
    std::function<void(TClsValueList* Sender)> OnChange;
    std::function<void(TPropValue* Sender, int index)> OnDblName;
    // For keys and characters that the list has no use for. Setting Key to 0 swallows it.
    std::function<void(QLineEdit* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnEditKeyDown2;
    std::function<void(QLineEdit* Sender, QChar& Key)> OnEditKeyPress2;

    QColor LeftMarginClr = PropRow::kSilver;
    QColor CategoryBeginClr = PropRow::kWhite;
    QColor CategoryEndClr = PropRow::kSilver;

    void SetItem(TTList<TPropValue>* list, bool repaint) override;
    TPropValue* GetItem(int index) override { return FItems.At(index); }
    // Null while no row is selected.
    TPropValue* GetCurrentItem() const;
    int GetCount() const { return FItems.Count(); }
    void AddItem(TPropValue* row, bool repaint);
    // These three show at the next Repaint. InsertItem cannot append.
    bool InsertItem(int index, TPropValue* row) { return FItems.Insert(index, row); }
    void ExchangeItem(int a, int b) { FItems.Exchange(a, b); }
    void DelItem(int index);
    void Clear();
    // Also drops the rows' options.
    void ClearAllItem();

    int ItemIndex() const { return FItemIndex; }
    // Scrolls the row into view. A negative index selects none; one past the last row is ignored.
    void SetItemIndex(int index);

    void Repaint() override;
    // A locked list ignores clicks and keys and draws every row as disabled.
    void SetLock(bool value);
    bool MarginVisible() const { return FMarginVisible; }
    void SetMarginVisible(bool value) { FMarginVisible = value; }
    void SetDividerPosCenter();
    void vSetShowList(bool visible);
    bool bGetShowList() const;
    void SetFocusEdit();
    // Commits what was typed. Returns whether OnChangeProp was fired.
    bool bDataChange();

    // A row is shown unless its category is folded.
    int GetVisibleItemCount() const { return GetShowIndexFromItemIndex(GetCount()); }
    // The number of shown rows in front of it: all of them for an index that names no row.
    int GetShowIndexFromItemIndex(int index) const;
    // Where the arrow keys lead.
    int GetShowNextItemIndex(int index) const;
    int GetShowBeforItemIndex(int index) const;
    int GetYOffsetFromIndex(int index) const;
    // The line between two rows belongs to the upper one. -1 below the last row.
    int GetItemIndexFromGraphY(int y) const;
    // Folds or unfolds a category if x lies in the margin, and returns whether it did.
    bool GetCategoryLeftRect(int x, int y, int index);

    QSize sizeHint() const override { return {300, 100}; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class DividerState { Idle, Hovered, Dragged };

    // What an editor was filled from. Typed text is good only while the selected row still gives the same.
    struct EditorContent {
        const TPropValue* row = nullptr;
        TPropEditKind kind = ekCategory;
        bool editable = false;
        int optionIndex = -1;
        QString text;
        QString mask;

        bool operator==(const EditorContent&) const = default;
    };

    // ClsValueList.cpp
    void CreateChildren();
    void Act(const std::function<void()>& action);
    void ShowScroll();
    void OnScrlChange();
    int VisibleRows() const { return height() / PropRow::kRowHeight; }
    int ValueRight() const;
    int ParentRight() const;

    // ClsValueListRows.cpp
    std::vector<int> ShownRows() const;
    bool Holds(const TPropValue* row) const;
    bool IsEnabled(const TPropValue& row) const { return row.Enabled && !FLock; }
    bool IsEditable(const TPropValue& row) const;
    void LimitOptionIndex(TPropValue& row) const;

    // ClsValueListMouse.cpp
    void MouseDown(Qt::MouseButton button, QPoint point);
    void SelectByClick(int index, QPoint point);
    void MouseMove(QPoint point);
    void SetDividerState(DividerState state);
    void TrackDivider(int x);

    // ClsValueListEditors.cpp
    EditorContent CurrentContent() const;
    QLineEdit* Editor() const;
    TPropValue* RowToEdit();
    void ShowRowAnew();
    void ShowEditors();
    void FillEditor(const EditorContent& content);
    void ShowValue(const TPropValue& row);
    void ColorEditor();
    void HideEditorsExcept(const QList<QWidget*>& kept);
    void ShowListItem();
    void PlaceListBox();
    void ShowMonthCalendar();
    bool EditorEvent(QLineEdit* edit, QEvent* event);
    void OnEditExit(Qt::FocusReason reason);

    // ClsValueListKeys.cpp; they return whether the key is used up.
    bool EditorKey(QLineEdit* edit, const QKeyEvent& event);
    bool OnEditKeyDown(QLineEdit* edit, int key, Qt::KeyboardModifiers shift);
    bool OnLbxKeyDown(int key);
    bool OnEditKeyPress(QLineEdit* edit, QChar character);
    void MoveSelection(bool down);

    // ClsValueListChanges.cpp
    std::optional<TPropChangeResult> Fire(TPropValue* row, TPropChangeType type,
                                          TPropChangeExchange* exchange = nullptr);
    void vOnChange();
    void OnBtnClick();
    void OnLbxClick();
    void OnLbxEnter();
    void OnChkClick(bool checked);
    void OnMonthDblClick(QDate date);
    bool OnEditDblClick();
    void ChangeOption(TPropValue* row, int option, TPropChangeType type, bool withExchange);
    void AskOwnerForDialog(TPropValue* row, TPropChangeType type);
    void EditColor(TPropValue* row, const QString& start, bool rewriteOption);
    void EditFont(TPropValue* row);
    QColor SetColor(const QColor& color);
    QString SetFont(QString fontText);

    TTList<TPropValue*> FItems;
    int FItemIndex = 0;
    int FScrollOffset = 0; // pixels
    int FDividerPos = 150;
    DividerState FDividerState = DividerState::Idle;
    bool FMouseHeld = false; // the selection follows the pointer
    bool FMarginVisible = true;
    bool FLock = false;
    bool FIdle = true; // false while a key, a click or an event is being handled
    EditorContent FContent;
    QString FUntouchedText;          // the editor's text before any typing; a mask adds its separators
    std::optional<QPoint> FRowClick; // where the last press was, if it missed the editor

    QScrollBar* FScrollBar = nullptr;
    QLineEdit* FEdit = nullptr;
    QLineEdit* FMaskEdit = nullptr;
    TCustomButton* FButton = nullptr;
    QListWidget* FListBox = nullptr;
    TZelPopupForm* FPopup = nullptr;
    QCalendarWidget* FCalendar = nullptr;
    QCheckBox* FCheckBox = nullptr;
    QTimer FTimer; // presses the button of a row that was selected by a click on it
};
