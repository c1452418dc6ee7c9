/*
 * Builds the updater mode's dialog and does the whole update inside its constructor, so the label
 * already holds the result when the dialog is first shown. The constructor waits until no running
 * copy remains, copies the new files into the recorded installation folder, and chooses one of
 * four result texts: cancelled, done, nothing copied, or stopped partway.
 */
#include "app/tfrmupdate.h"
#include "core/appcontext.h"
#include "core/installpath.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::app {

TfrmUpdate::TfrmUpdate(const QString &sourceDir, const QString &lockPath, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Обновление Quorvantile "));
    auto *layout = new QVBoxLayout(this);
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    layout->addWidget(lblResult);
    btnOk = new QPushButton(QStringLiteral("ОК!"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    layout->addWidget(btnOk);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    // Cancelling the wait leaves m_outcome at its defaults (not done, nothing copied), so callers
    // can tell a cancelled run apart only through cancelled().
    if (!WaitForRunningCopy(lockPath.isEmpty() ? RunningCopyLockPath() : lockPath)) {
        m_cancelled = true;
        lblResult->setText(QStringLiteral("Обновление программы Quorvantile отменено."));
        return;
    }
    const QString installDir = core::ReadInstallPath();
    m_outcome = RunUpdate(sourceDir.isEmpty() ? core::executableDir() : sourceDir, installDir);
    // RunUpdate has already shown its own error prompt by this point; the label adds a summary,
    // which is either that nothing was copied or the partial list from UpdateStoppedText.
    if (m_outcome.done)
        lblResult->setText(QStringLiteral("Обновление программы Quorvantile успешно завершено."));
    else if (m_outcome.copied.isEmpty())
        lblResult->setText(QStringLiteral("Обновление программы Quorvantile не выполнено."));
    else
        lblResult->setText(QStringLiteral("Обновление программы Quorvantile не завершено.\n")
                           + UpdateStoppedText(m_outcome.copied, installDir));
}

} // namespace qv::app
