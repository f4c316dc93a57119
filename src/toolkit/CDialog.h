// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/DialogTemplate.h"

#include <QDialog>
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class QFocusEvent;
class QLineEdit;
class QListWidget;
class QPainter;

namespace quorvel {

// Result codes of a modal dialog; also the numbers of the OK and Cancel
// buttons in the dialog templates, whose clicks reach onOK and onCancel.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// A modal dialog built from a template of the resources. Every control is
// addressed by its template number; user actions reach the virtual
// notification hooks by that number. The program's windows derive from it.
class CDialog : public QDialog {
    Q_OBJECT
public:
    // Makes a control of the program's own class for a template number, in
    // place of the template's plain control of that kind: same number,
    // rectangle, state, tab position and notifications. A list made so gets
    // the template's list settings, an owner-drawn panel its owner.
    using ControlMaker = std::function<QWidget*()>;
    using ControlMakers = std::map<int, ControlMaker>;

    // Builds the controls of the template at once, those named in `makers`
    // by their maker. A template the resources lack gives an empty dialog
    // whose doModal returns -1.
    explicit CDialog(int templateId, QWidget* parent = nullptr, const ControlMakers& makers = {});
    ~CDialog() override;

    // Runs the initialisation (once) and, unless it ended the dialog
    // already, the modal loop. Returns kIdOk, kIdCancel or the code given to
    // endDialog; -1 when the template is missing.
    int doModal();
    // Runs the initialisation hook once without entering the modal loop.
    // False when the template is missing.
    bool create();
    // Ends the dialog with a result code (leaves the modal loop if running).
    void endDialog(int result);
    bool hasEnded() const { return m_ended; }
    int endResult() const { return m_endResult; }

    const DialogTemplate& dialogTemplate() const { return m_template; }
    const DialogUnits& dialogUnits() const { return m_units; }

    // ---- any control, by number ----
    QWidget* control(int id) const;
    template <class T>
    T* controlAs(int id) const
    {
        return qobject_cast<T*>(control(id));
    }
    void setTitle(const QString& title) { setWindowTitle(title); }
    // A text set after the dialog was built gets the room it needs, as the
    // template's own text did.
    void setControlText(int id, const QString& text);
    // The same for a text shown exactly as written: an ampersand in it is a
    // character, not the mark of a shortcut letter.
    void setControlTextAsWritten(int id, const QString& text);
    QString controlText(int id) const;
    // The text cut to fit a buffer of `bufferSize` characters including the
    // terminator.
    QString controlText(int id, int bufferSize) const;
    void showControl(int id, bool show);
    bool isControlShown(int id) const;
    void enableControl(int id, bool enable);
    bool isControlEnabled(int id) const;
    void focusControl(int id);
    void repaintControl(int id);

    // ---- check boxes and radio buttons ----
    void setChecked(int id, bool checked);
    bool isChecked(int id) const;

    // ---- list boxes (programmatic changes send no notification) ----
    void listClear(int id);
    int listInsert(int id, int index, const QString& text); // index -1 appends; returns the index
    void listSetItemData(int id, int index, int value);
    // Appends many items at once, each with its number: one insertion for
    // the whole list instead of one per item (a congregation has hundreds).
    void listAppend(int id, const QStringList& texts, const std::vector<int>& values);
    int listItemData(int id, int index) const; // -1 for an index outside the list
    int listCount(int id) const;
    int listSelectedIndex(int id) const; // -1 when nothing is selected
    void listSetSelectedIndex(int id, int index);
    bool listSelectPrefix(int id, const QString& prefix);
    void listScrollToTop(int id, int index);

    // ---- spin buttons ----
    void spinSetRange(int id, int bottom, int top);
    void spinSetPosition(int id, int position);
    int spinPosition(int id) const;
    // The control whose number the spin button steps (the one before it in
    // the template).
    QWidget* spinBuddy(int id) const;

    // ---- the dialog itself ----
    // Delivered to onPrivateMessage after the current event and any focus
    // change it causes have finished.
    void postPrivateMessage(int value);
    // The window's context menu stands in for the system menu: entries
    // appended here reach onSysCommand. A shortcut (for example F1) may
    // trigger an entry too.
    void appendSystemMenuSeparator();
    void appendSystemMenuItem(int command, const QString& text, const QKeySequence& shortcut = {});
    struct SystemMenuEntry {
        int command = 0; // 0: separator
        QString text;
        QKeySequence shortcut; // shown beside the text
    };
    const std::vector<SystemMenuEntry>& systemMenuEntries() const { return m_systemMenu; }
    void runSystemCommand(int command) { onSysCommand(command); }

    // Failure messages: the text, a warning icon and one OK button, titled
    // with the program file's name without its extension, or with `title`
    // when a command of its own (a list command) reports. Tests replace the
    // box with a handler that records the text.
    using MessageHandler = std::function<void(QWidget* parent, const QString& text)>;
    static void messageBox(QWidget* parent, const QString& text, const QString& title = {});
    static MessageHandler setMessageHandler(MessageHandler handler);

    // The program's own window, which has no owner, may be minimised; every
    // other dialog shows a close button only.
    void allowMinimising();

    // Called by owner-drawn panels of this dialog.
    void paintPanel(int id, QPainter& painter) { onPaintPanel(id, painter); }

protected:
    // Initialisation hook: true puts the focus on the first control in tab
    // order; false means the hook placed the focus itself.
    virtual bool onInitDialog() { return true; }
    virtual void onOK() { endDialog(kIdOk); }
    virtual void onCancel() { endDialog(kIdCancel); }
    virtual void onClicked(int id) {}
    virtual void onEditChanged(int id) {}
    virtual void onEditKillFocus(int id) {}
    virtual void onListSelChange(int id) {}
    virtual void onPaintPanel(int id, QPainter& painter) {}
    // A spin button is about to move by a signed step; 0 lets it move.
    virtual int onSpinStep(int id, int step) { return 0; }
    virtual void onPrivateMessage(int value) {}
    virtual void onSysCommand(int command) {}

    // Adds a control that this build's template lacks, placed and numbered
    // like the template's own and last in tab order. A number already in use
    // gives the existing control.
    QWidget* addControl(const ControlTemplate& control);

    void accept() override;
    void reject() override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToText(int id, QWidget* widget);
    // Accessible names from the template's labels, the toolkit's accessible
    // controls and the keyboard's context menu.
    void makeReadable();
    void fitToText(const ControlTemplate& placed, QWidget* widget);
    bool isUserMovingOn(const QFocusEvent* event) const;
    void leaveField(QLineEdit* edit, int id, Qt::FocusReason reason);
    void showBlankTitleForNone();
    void centreIfOwnerNotShown();
    QWidget* createControl(const ControlTemplate& control, const ControlMakers& makers);
    QWidget* placeControl(const ControlTemplate& control, const ControlMakers& makers = {});
    void connectControl(int id, QWidget* widget);
    void applyTabOrder();
    QListWidget* list(int id) const;

    DialogTemplate m_template;
    bool m_haveTemplate = false;
    DialogUnits m_units;
    std::map<int, QWidget*> m_controls;
    std::vector<QWidget*> m_order; // template order, also the tab order
    std::vector<SystemMenuEntry> m_systemMenu;
    bool m_initialised = false;
    bool m_ended = false;
    int m_endResult = 0;
};

// Frames a modal window of fixed size (a dialog, a message box) with a
// title and a close button only.
void showCloseButtonOnly(QWidget* window);

// List helpers shared by the dialog and the type-ahead list: the first item
// from the top whose text begins with `prefix`, ignoring case, becomes the
// selection (which is left alone when none does); and an item made the
// first visible one.
bool selectFirstWithPrefix(QListWidget* list, const QString& prefix);
void scrollItemToTop(QListWidget* list, int index);

} // namespace quorvel
