#pragma once
#include <QDialog>
#include <QMap>

class QPushButton;

namespace qv::core {
class AppContext;
}
namespace qv::app {

// "Понравилась программа - Поддержите проект!": ways to support the program,
// each button opening a page of the maker's site.
class TfrmHelp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHelp(core::AppContext &ctx, QWidget *parent = nullptr);

private:
    // The buttons by control name (Button1 closes, Button2..Button8 open pages).
    QMap<QString, QPushButton *> buttons;
};

// "Перед выходом из программы...": shown once when the main window closes.
class TfrmGoAd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGoAd(core::AppContext &ctx, QWidget *parent = nullptr);

protected:
    // The window opens with the focus on "Закрыть": Enter closes it.
    void showEvent(QShowEvent *event) override;

private:
    // The buttons by control name (Button1 closes, BitBtn1..BitBtn4 open pages).
    QMap<QString, QPushButton *> buttons;
};

} // namespace qv::app
