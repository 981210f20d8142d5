#pragma once
// The drive combo box and the folder list box of the dialogs that choose a folder. The two keep
// in step: choosing a drive opens a folder on it in the list, opening a folder on another drive
// selects that drive. One click on a folder opens it. Names show as plain text.
#include <QComboBox>
#include <QListWidget>
#include <QPointer>

#include <string>
#include <vector>

#include "core/FolderLists.h"

class TDirectoryListBox;

class TDriveComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TDriveComboBox(TDriveKinds kinds = TDriveKinds::All, QWidget* parent = nullptr);

  // The running system's drives, or the given ones.
  void BuildDriveList();
  void BuildDriveList(const std::vector<TDriveEntry>& drives);
  const std::string& Drive() const { return FDrive; }
  void SetDrive(const std::string& mountPoint);
  void SetDirList(TDirectoryListBox* list);

signals:
  void DriveChanged();

private:
  TDriveKinds FKinds;
  std::vector<TDriveEntry> FDrives;
  std::string FDrive;
  QPointer<TDirectoryListBox> FDirList;
};

class TDirectoryListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);
  TDirectoryListBox(TFolderListEnvironment environment, QWidget* parent = nullptr);

  const std::string& Directory() const { return FList.Directory(); }
  void SetDirectory(const std::string& path) { FList.SetDirectory(path); }
  void SetDrive(const std::string& mountPoint) { FList.SetDrive(mountPoint); }
  const TDirectoryList& List() const { return FList; }

signals:
  void DirectoryChanged();

private:
  friend class TDriveComboBox;
  void ShowItems();

  TDirectoryList FList;
  QPointer<TDriveComboBox> FDriveCombo;
};
