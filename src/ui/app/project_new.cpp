/*
 * Builds the project dialog: a fixed-size table of ten rows with device, source, mode and number
 * columns, above a bottom row with Create, Delete and Execute buttons. ShowModal fills the rows
 * from the records, places the dialog at an offset from the main window and runs it modally. It
 * returns the selected row's mode text only when Execute accepted the dialog. A click in the mode
 * column or Space in the table switches a row between Once and Batch. Every selection change
 * enables Execute only while SelectedMode finds a project row, and projects_ bounds every row
 * check.
 */
#include "ui/app/project_new.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include "ui/controls/dialog_look.h"
#include "ui/controls/display_text.h"
#include "ui/controls/look.h"
#include "ui/controls/window_placement.h"

namespace quenlet {
namespace {

// The table always has this many rows; Fill shows at most this many records and drops the rest.
constexpr int kRows = 10;
constexpr int kRowHeight = 24;

QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setTextAlignment(alignment | Qt::AlignVCenter);
  return item;
}

}  // namespace

Tproject_new::Tproject_new(QWidget* main_window)
    : ProgramDialog(main_window, "project_new", QStringLiteral("Project")) {
  setFixedSize(kSize);

  grid_ = new QTableWidget(kRows, 4, this);
  grid_->setObjectName("StringGrid1");
  grid_->setAccessibleName(QStringLiteral("Projects"));
  grid_->setHorizontalHeaderLabels({QStringLiteral("Device"), QStringLiteral("Source"),
                                    QStringLiteral("Mode"), QStringLiteral("No.")});
  grid_->horizontalHeader()->setFont(look::CaptionFont());
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->horizontalHeader()->setHighlightSections(false);
  grid_->horizontalHeader()->setFixedHeight(kRowHeight);
  for (int c = 0; c < 4; ++c) grid_->setColumnWidth(c, kColumnWidths[c]);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setWordWrap(false);
  // 233 + 193 + 64 + 31 = 521 px. The grid is 2 px wider for its frame, so it sits at x = (537 -
  // 521 - 2) / 2 = 7, and its height of (10 + 1) * 24 + 2 = 266 fits the header plus ten rows.
  const int grid_width = kColumnWidths[0] + kColumnWidths[1] + kColumnWidths[2] + kColumnWidths[3];
  grid_->setGeometry((kSize.width() - grid_width - 2) / 2, kTitleBandHeight + 9, grid_width + 2,
                     (kRows + 1) * kRowHeight + 2);
  // Only clicks in the mode column switch the mode; clicks elsewhere just select the row.
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column == kModeColumn) ToggleMode(row);
  });
  connect(grid_, &QTableWidget::itemSelectionChanged, this, &Tproject_new::SelectionChanged);
  // Space switches the mode from the keyboard.
  grid_->installEventFilter(this);

  ok_ = MakeDialogButton("ok_b", "Execute", this);
  create_ = MakeDialogButton("create_b", "Create", this);
  delete_ = MakeDialogButton("delete_b", "Delete", this);
  // Making and removing projects is done in Project.ini itself.
  create_->setEnabled(false);
  delete_->setEnabled(false);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &Tproject_new::ok_bClick);
  auto* bottom = new QWidget(this);
  bottom->setObjectName("Project_Bottom");
  // geometry().bottom() is the grid's last pixel row, so + 1 starts the button band right under
  // it.
  const int bottom_top = grid_->geometry().bottom() + 1;
  bottom->setGeometry(1, bottom_top, kSize.width() - 2, kSize.height() - 1 - bottom_top);
  auto* row = new QHBoxLayout(bottom);
  // The band starts at x = 1, so a margin of grid_->x() - 1 lines the outer buttons up with the
  // grid's left and right edges.
  row->setContentsMargins(grid_->x() - 1, 0, grid_->x() - 1, 0);
  row->setSpacing(8);
  row->addWidget(create_);
  row->addWidget(delete_);
  row->addStretch();
  row->addWidget(ok_);
}

void Tproject_new::Fill(const std::vector<ProjectRecord>& projects) {
  // With 12 records, projects_ becomes 10 and records 11 and 12 are not shown.
  projects_ = static_cast<int>(std::min<size_t>(projects.size(), kRows));
  // Rows past projects_ are left without items, which is why every row check compares against
  // projects_ before calling item().
  grid_->clearContents();
  for (int r = 0; r < projects_; ++r) {
    const ProjectRecord& p = projects[static_cast<size_t>(r)];
    grid_->setItem(r, 0, Cell(DisplayText(p.vendor) + QStringLiteral("  ") + DisplayText(p.id)));
    grid_->setItem(r, 1, Cell(DisplayText(ProjectOpeningOf(p).load_path)));
    // Every fill starts each row at Once, whatever was switched in an earlier showing.
    QTableWidgetItem* mode = Cell(QString::fromUtf8(Projects::kOnce), Qt::AlignHCenter);
    grid_->setItem(r, kModeColumn, mode);
    grid_->setItem(r, 3, Cell(QString::number(r + 1), Qt::AlignHCenter));
  }
  if (projects_ > 0) {
    grid_->selectRow(0);
  } else {
    grid_->clearSelection();
  }
  // Called directly because Qt emits itemSelectionChanged only on an actual change, so refilling
  // could leave Execute's state stale.
  SelectionChanged();
}

std::optional<std::string> Tproject_new::ShowModal(const std::vector<ProjectRecord>& projects) {
  Fill(projects);
  // Where the main window is now: the window lives for the whole run.
  PlaceWindow(*this, WindowPlacement::AtOffset(parentWidget(), kOffset));
  // Escape or closing the window gives nullopt, so nothing runs.
  if (exec() != QDialog::Accepted) return std::nullopt;
  return SelectedMode();
}

std::optional<std::string> Tproject_new::SelectedMode() const {
  const int row = grid_->currentRow();
  // currentRow can stay set after the selection is cleared, so the mode cell must also be
  // selected; the row < projects_ test keeps item() from being reached on an empty row.
  if (row < 0 || row >= projects_ || !grid_->item(row, kModeColumn)->isSelected()) {
    return std::nullopt;
  }
  return grid_->item(row, kModeColumn)->text().toStdString();
}

void Tproject_new::ToggleMode(int row) {
  if (row < 0 || row >= projects_) return;
  QTableWidgetItem* mode = grid_->item(row, kModeColumn);
  // Any text other than Once, such as Batch, switches back to Once.
  const bool once = mode->text() == QString::fromUtf8(Projects::kOnce);
  mode->setText(QString::fromUtf8(once ? Projects::kBatch : Projects::kOnce));
}

void Tproject_new::ok_bClick() {
  // Accepts only when a project row is selected, the same rule that enables the button.
  if (!SelectedMode()) return;
  accept();
}

void Tproject_new::SelectionChanged() {
  ok_->setEnabled(SelectedMode().has_value());
}

bool Tproject_new::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    // ToggleMode ignores -1 and empty rows. Returning true keeps Space from also reaching the
    // table.
    ToggleMode(grid_->currentRow());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace quenlet
