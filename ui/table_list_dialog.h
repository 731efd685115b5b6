// The table list dialog ("表の一覧") of the Qt window, built from ui/TableList.ui: the view of
// TableListPresenter, which draws, takes input and forwards it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QDialog>

#include "form/table_list_presenter.h"
#include "form/table_list_view.h"

namespace Ui {
class TTableList;
}
class TableListModel;
class TablePreviewModel;

class TTableList : public QDialog, private TableListView {
  Q_OBJECT

 public:
  TTableList(QWidget* form, TableListPresenter& presenter);
  ~TTableList() override;

  // Shows the dialog modally and lists the file; returns once the presenter has closed it.
  void Run();

 protected:
  // Esc, キャンセル and the close box all come here: the presenter decides.
  void reject() override { presenter_.Cancel(); }
  // Home and End go to the list's first and last rows, as in a list, not along a row.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowRowCount(std::size_t count) override;
  void Select(std::optional<std::size_t> index) override;
  void ShowPreview(const TablePreview& preview) override;
  void ShowHint(const std::string& text, bool offersStandardReading) override;
  void ShowStatus(const std::string& text) override;
  void ShowError(const std::string& message) override;
  void ShowProgress(bool shown, std::optional<int> stepsDone) override;
  void EnableOpen(bool enabled) override;
  void Close() override;

  TableListPresenter& presenter_;
  std::unique_ptr<Ui::TTableList> ui;
  TableListModel* list_;
  TablePreviewModel* preview_;
  bool selecting_ = false;  // the presenter selects: the move is not reported back
};
