#include "ui/app/periphery_windows.h"

#include <QPainter>
#include <functional>
#include <utility>

#include "app/application.h"
#include "app/projects.h"
#include "ui/app/about_box.h"
#include "ui/app/main_form.h"
#include "ui/app/project_list.h"
#include "ui/app/project_new.h"
#include "ui/app/verify_error.h"
#include "ui/controls/look.h"

namespace quenlet {
namespace {

// The Project page: the working surface around the list, which it has made
// when it is first shown (no button of this layout shows it).
class ProjectPage : public QWidget {
 public:
  ProjectPage(std::function<void()> first_show, QWidget* parent)
      : QWidget(parent), first_show_(std::move(first_show)) {
    setObjectName("Project_Panel");
  }

 protected:
  void showEvent(QShowEvent* event) override {
    if (first_show_) std::exchange(first_show_, nullptr)();
    QWidget::showEvent(event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look::kSurfaceBorder, 1.0));
    p.setBrush(look::kSurface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  }

 private:
  std::function<void()> first_show_;
};

constexpr int kPageMargin = 10;

}  // namespace

PeripheryWindows::PeripheryWindows(Application& app, Projects& projects, TMainForm& window)
    : app_(app), projects_(projects), window_(window) {
  // The list's table is made when the page is first shown or the list asked
  // for: it would cost the start-up milliseconds for a page that stays hidden.
  project_panel_ = new ProjectPage([this] { ProjectList(); }, &window);
  project_panel_->setGeometry(QRect(TMainForm::kPagePosition, SkinPictures::kPageSize));
  project_panel_->hide();

  project_window_ = new Tproject_new(&window);
  projects_.SetWindow(project_window_);
  verify_error_ = new TVerify_error(&window);

  app_.commands().about = [this] {
    TAboutBox box(app_, &window_);
    box.exec();
  };
  window_.Refresh();
}

PeripheryWindows::~PeripheryWindows() {
  app_.commands().about = nullptr;
  projects_.SetWindow(nullptr);
  delete verify_error_;
  delete project_window_;
  delete project_panel_;
  window_.Refresh();
}

QWidget* PeripheryWindows::ProjectPanel() const {
  return project_panel_;
}
TProjectList* PeripheryWindows::ProjectList() {
  if (!project_list_ && project_panel_) {
    project_list_ = new TProjectList(app_, projects_, project_panel_);
    project_list_->setGeometry(QRect(QPoint(0, 0), SkinPictures::kPageSize)
                                   .adjusted(kPageMargin, kPageMargin, -kPageMargin, -kPageMargin));
    // Shown with the page, also when the page is showing already.
    if (project_panel_->isVisible()) project_list_->show();
  }
  return project_list_;
}
Tproject_new* PeripheryWindows::ProjectWindow() const {
  return project_window_;
}
TVerify_error* PeripheryWindows::VerifyError() const {
  return verify_error_;
}

}  // namespace quenlet
