// SPDX-License-Identifier: GPL-3.0-or-later
// Many cards in one paged document, and the real dialogs of the list
// commands (confirmation, progress with Cancel, summary, the PDF file
// dialog, the preview).
#include "ui/CardListDialogs.h"

#include "app/ProgramTexts.h"
#include "toolkit/CDialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLayout>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorvel {
namespace {

QString text(ProgramText id) { return QString::fromUtf8(programText(id)); }

// The progress dialog of the toolkit: window-modal, shown at once, its
// Cancel button answered each time the run processes events.
class DialogProgress : public CardProgress {
public:
    DialogProgress(QWidget* parent, const QString& title, int total)
        : m_dialog(QString(), text(ProgramText::PrintListCancel), 0, total, parent)
    {
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(0);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setMinimumWidth(320);
        setDone(0, total);
        m_dialog.show();
    }
    void setDone(int done, int total) override
    {
        m_dialog.setLabelText(text(ProgramText::PrintListProgress).arg(done).arg(total));
        m_dialog.setValue(done);
    }
    bool cancelled() const override { return m_dialog.wasCanceled(); }

private:
    QProgressDialog m_dialog;
};

bool askYesNo(QWidget* parent, const QString& title, const QString& question, bool destructive)
{
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No, parent);
    showCloseButtonOnly(&box);
    // A hasty Enter must not replace a file.
    box.setDefaultButton(destructive ? QMessageBox::No : QMessageBox::Yes);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Non"));
    return box.exec() == QMessageBox::Yes;
}

void tell(QWidget* parent, const QString& title, const QString& message)
{
    QMessageBox box(QMessageBox::Information, title, message, QMessageBox::Ok, parent);
    showCloseButtonOnly(&box);
    box.exec();
}

// The toolkit's own file dialog (not the desktop's), so that the choice of
// the card or the whole list can sit in it below the file name. The file is
// confirmed for replacement by the caller, once.
std::optional<PdfChoice> choosePdfFile(QWidget* parent, const PdfRequest& request)
{
    QFileDialog dialog(parent, text(ProgramText::SavePdfTitle), request.folder, text(ProgramText::SavePdfFilter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));

    auto* box = new QGroupBox(&dialog);
    auto* column = new QVBoxLayout(box);
    auto* whole = new QRadioButton(text(ProgramText::SavePdfWholeList).arg(request.listCount), box);
    auto* current = new QRadioButton(text(ProgramText::SavePdfCurrentCard).arg(request.cardName), box);
    column->addWidget(whole);
    column->addWidget(current);
    whole->setChecked(true);
    current->setEnabled(!request.cardName.isEmpty());
    whole->setEnabled(request.listCount > 0);
    if (request.listCount == 0)
        current->setChecked(true);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
    else
        dialog.layout()->addWidget(box);

    // The proposed name follows the choice until the user types one.
    dialog.selectFile(current->isChecked() ? request.cardFileName : request.listFileName);
    QObject::connect(whole, &QRadioButton::toggled, &dialog, [&](bool listChosen) {
        const QStringList picked = dialog.selectedFiles();
        const QString shown = picked.isEmpty() ? QString() : QFileInfo(picked.front()).fileName();
        if (shown.isEmpty() || shown == request.listFileName || shown == request.cardFileName)
            dialog.selectFile(listChosen ? request.listFileName : request.cardFileName);
    });

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PdfChoice{dialog.selectedFiles().front(), whole->isChecked()};
}

} // namespace

void completeWithStandardDialogs(CardListDialogs& dialogs)
{
    if (!dialogs.confirm)
        dialogs.confirm = askYesNo;
    if (!dialogs.inform)
        dialogs.inform = tell;
    if (!dialogs.progress)
        dialogs.progress = [](QWidget* parent, const QString& title, int total) -> std::unique_ptr<CardProgress> {
            return std::make_unique<DialogProgress>(parent, title, total);
        };
    if (!dialogs.choosePdf)
        dialogs.choosePdf = choosePdfFile;
    if (!dialogs.runPreview)
        dialogs.runPreview = [](QPrintPreviewDialog& preview) { preview.exec(); };
}

} // namespace quorvel
