; The Windows installer: a 64-bit program, installed for the current user
; alone (no administrator rights), with a Start-menu shortcut and an
; uninstaller. Built by the windows-installer target:
;   makensis -INPUTCHARSET UTF8 -DVERSION=... -DCLI_EXE=... [-DWINDOW_EXE=...]
;            -DOUTFILE=... articlecheck.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define APP_NAME "文章检测"
!define APP_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\articlecheck"

Name "${APP_NAME}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\articlecheck"
InstallDirRegKey HKCU "${APP_KEY}" "InstallLocation"
BrandingText "${APP_NAME} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=2052 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=2052 "FileDescription" "${APP_NAME}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "articlecheck developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${CLI_EXE}"
!ifdef WINDOW_EXE
  File "${WINDOW_EXE}"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\articlecheck.exe"
!else
  ; Without the window the shortcut opens a console with the command-line
  ; tool's help.
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$SYSDIR\cmd.exe" \
      '/k "$INSTDIR\articlecheck-cli.exe" --help' "$INSTDIR\articlecheck-cli.exe"
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${APP_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${APP_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${APP_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${APP_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${APP_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${APP_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${APP_KEY}" "NoRepair" 1
SectionEnd

Section "uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  Delete "$INSTDIR\articlecheck-cli.exe"
  Delete "$INSTDIR\articlecheck.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${APP_KEY}"
SectionEnd
