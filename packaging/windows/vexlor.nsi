; The Windows installer of Vexlor: the program, the README, the licence and the example database, Start-menu
; entries, an optional "Scan with Vexlor" command for .mdb files, and an uninstaller. It installs for all
; users (Program Files, with elevation) or for the current user (%LOCALAPPDATA%\Programs, without); silently
; /S with /AllUsers or /CurrentUser. Built by the Windows build's "installer" target, which passes the paths:
;   makensis -DVERSION=x.y.z -DPROGRAM=vexlor.exe -DCONSOLE_PROGRAM=vexlor-console.exe -DICON=vexlor.ico
;            -DREADME=README.md -DLICENSE=LICENSE -DNOTICE=NOTICE -DSCHEMA=report.schema.json -DEXAMPLE=trelvo-example.mdb -DOUTFILE=vexlor-x.y.z-setup.exe
;            [-DURL_INFO_ABOUT=https://...] vexlor.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexlor"
; The context-menu command on .mdb files, whichever program owns the type.
!define SCAN_VERB_KEY "Software\Classes\SystemFileAssociations\.mdb\shell\ScanWithVexlor"
!define EXAMPLE_SHORTCUT "Vexlor - scan the example database.lnk"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "Vexlor"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

Name "Vexlor ${VERSION}"
OutFile "${OUTFILE}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
ShowInstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Vexlor"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Vexlor ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "The Vexlor developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Licensed under the Apache License 2.0"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Section "Vexlor" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=vexlor.exe" "${PROGRAM}"
  File "/oname=vexlor-console.exe" "${CONSOLE_PROGRAM}"
  File "/oname=README.txt" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=NOTICE.txt" "${NOTICE}"
  File "/oname=report.schema.json" "${SCHEMA}"
  File "/oname=trelvo-example.mdb" "${EXAMPLE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Vexlor"
  CreateShortcut "$SMPROGRAMS\Vexlor\Vexlor.lnk" "$INSTDIR\vexlor.exe"
  ; The example's report goes to the Documents of whoever starts the shortcut: the report path is relative
  ; to the shortcut's working folder. For one user that is their Documents folder; for all users it is
  ; %USERPROFILE%\Documents, which the shell expands when the shortcut starts.
  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy $OUTDIR "%USERPROFILE%\Documents"
  ${Else}
    StrCpy $OUTDIR "$DOCUMENTS"
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\Vexlor\${EXAMPLE_SHORTCUT}" "$INSTDIR\vexlor.exe" \
    '-a "$INSTDIR\trelvo-example.mdb" -r "Vexlor example report.txt"'
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Vexlor\README.lnk" "$INSTDIR\README.txt"
  CreateShortcut "$SMPROGRAMS\Vexlor\Uninstall Vexlor.lnk" "$INSTDIR\uninstall.exe" "/$MultiUser.InstallMode"

  ; SHCTX is HKLM for all users and HKCU for the current user (the install mode's shell context).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Vexlor"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\vexlor.exe",0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Readme" "$INSTDIR\README.txt"
!ifdef URL_INFO_ABOUT
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${URL_INFO_ABOUT}"
!endif
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Vexlor developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; The uninstaller is told the mode it must undo.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Scan with Vexlor (.mdb files)" SectionScanVerb
  WriteRegStr SHCTX "${SCAN_VERB_KEY}" "" "Scan with Vexlor"
  WriteRegStr SHCTX "${SCAN_VERB_KEY}" "Icon" '"$INSTDIR\vexlor.exe",0'
  ; The report goes to the user's Documents (the shell expands the variable): the default report in C:\ is
  ; one that a standard user may not create.
  WriteRegExpandStr SHCTX "${SCAN_VERB_KEY}\command" "" \
    '"$INSTDIR\vexlor.exe" -a "%1" -r "%USERPROFILE%\Documents\Vexlor report.txt"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; Last, so that the size counts every file.
Section "-EstimatedSize"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "The program, its README, licence and example database, and Start-menu entries."
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionScanVerb} "A $\"Scan with Vexlor$\" command in the context menu of .mdb files."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; The uninstaller removes what the installer put there, and nothing the user wrote (reports).
Section "Uninstall"
  Delete "$INSTDIR\vexlor.exe"
  Delete "$INSTDIR\vexlor-console.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\NOTICE.txt"
  Delete "$INSTDIR\report.schema.json"
  Delete "$INSTDIR\trelvo-example.mdb"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Vexlor\Vexlor.lnk"
  Delete "$SMPROGRAMS\Vexlor\${EXAMPLE_SHORTCUT}"
  Delete "$SMPROGRAMS\Vexlor\README.lnk"
  Delete "$SMPROGRAMS\Vexlor\Uninstall Vexlor.lnk"
  RMDir "$SMPROGRAMS\Vexlor"
  DeleteRegKey SHCTX "${SCAN_VERB_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
