; The configurator's setup program: a per-user installation into a folder the user can write to,
; because the tool keeps its settings, configurations and catalog beside its executable.
; Built by scripts/package-windows, which defines:
;   IDENTITY  the identity.nsh that CMake wrote (name, publisher, version, icon)
;   FILES     the generated list of the portable folder's program and language files
;   OUTFILE   the setup program to write
; Command line: /S silent, /D=<folder> the folder, /DESKTOP a desktop shortcut when silent;
; the uninstaller takes /DELETEWORK to delete the user's work as well.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "${IDENTITY}"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include TextFunc.nsh

!define APP_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KT40512"
!define SHORTCUT "${PRODUCT_NAME}.lnk"
!define MANIFEST "shipped\program-files.txt"

Name "${PRODUCT_NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\KT40512"
; An upgrade offers the folder of the installed version.
InstallDirRegKey HKCU "${APP_KEY}" "InstallLocation"
BrandingText "${PRODUCT_NAME} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION_NUMBERS}"
VIAddVersionKey "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey "FileDescription" "${PRODUCT_NAME} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON_FILE}"
!define MUI_UNICON "${ICON_FILE}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD_BITMAP}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!define MUI_WELCOMEPAGE_TEXT "This installs ${PRODUCT_NAME} ${VERSION}, the configuration tool of the GW40512 IO-Link / MQTT converter, for you alone: no administrator is needed.$\r$\n$\r$\nInstalling over an earlier version replaces the program only. Your configurations, IODD catalog, settings, updater and language files stay as they are.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
!define MUI_DIRECTORYPAGE_TEXT_TOP "The configurator keeps its settings, configurations and IODD catalog in the folder it is installed in, so choose a folder you can write to. The folder proposed is yours alone."
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowFolder
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckFolder
!define MUI_DIRECTORYPAGE_VERIFYONLEAVE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\kt40512.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT_NAME}"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_HEADER_TEXT "What to remove"
!define MUI_PAGE_HEADER_SUBTEXT "The program is removed; your work stays unless you tick the box."
!define MUI_COMPONENTSPAGE_TEXT_TOP "Your configurations (PROJECTS), IODD catalog, settings, updater and language files stay in the folder. The second box DELETES them as well; this cannot be undone."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

!include "${FILES}"

; ---------------------------------------------------------------------------------------------
; Shared by the installer and the uninstaller (the "un." copies are made by the macros).

; Asks the user to close each program of the product while it runs from $INSTDIR (the
; configurator, the command line, the simulator): a running program cannot be opened for writing
; without sharing (error 32, a sharing violation). Aborts on Cancel, and at once when silent.
!macro DEFINE_WAIT_UNTIL_CLOSED PREFIX
Function ${PREFIX}WaitUntilProgramClosed ; the program's file name on the stack
  Exch $2
  Push $0
  Push $1
  ${Do}
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\$2", i 0x40000000, i 0, p 0, i 3, i 0x80, p 0) p .r0 ?e'
    Pop $1
    ${If} $0 P<> -1
      System::Call 'kernel32::CloseHandle(p r0)'
      ${Break}
    ${EndIf}
    ${IfNot} $1 = 32
      ${Break}
    ${EndIf}
    ${IfCmd} MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$2 (${PRODUCT_NAME}) is running from $INSTDIR.$\r$\n$\r$\nSave your work, close it, and click Retry." /SD IDCANCEL IDCANCEL ${||} Abort ${|}
  ${Loop}
  Pop $1
  Pop $0
  Pop $2
FunctionEnd
Function ${PREFIX}WaitUntilClosed
  Push "kt40512.exe"
  Call ${PREFIX}WaitUntilProgramClosed
  Push "kt40512-cli.exe"
  Call ${PREFIX}WaitUntilProgramClosed
  Push "kt40512-sim.exe"
  Call ${PREFIX}WaitUntilProgramClosed
FunctionEnd
!macroend
!insertmacro DEFINE_WAIT_UNTIL_CLOSED ""
!insertmacro DEFINE_WAIT_UNTIL_CLOSED "un."

; $R9 = 1 when the files $R7 and $R8 both exist and hold the same bytes, else 0.
!macro DEFINE_FILES_EQUAL PREFIX
Function ${PREFIX}FilesEqual
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  StrCpy $R9 0
  ClearErrors
  FileOpen $0 "$R7" r
  ${IfNot} ${Errors}
    FileOpen $1 "$R8" r
    ${IfNot} ${Errors}
      FileSeek $0 0 END $2
      FileSeek $1 0 END $3
      ${If} $2 = $3
        ${If} $2 = 0
          StrCpy $R9 1
        ${Else}
          FileSeek $0 0 SET
          FileSeek $1 0 SET
          System::Alloc $2
          Pop $4
          System::Alloc $2
          Pop $5
          System::Call 'kernel32::ReadFile(p r0, p r4, i r2, *i .r3, p 0) i'
          ${If} $3 = $2
            System::Call 'kernel32::ReadFile(p r1, p r5, i r2, *i .r3, p 0) i'
            ${If} $3 = $2
              System::Call 'msvcrt::memcmp(p r4, p r5, p r2) i .r3'
              ${If} $3 = 0
                StrCpy $R9 1
              ${EndIf}
            ${EndIf}
          ${EndIf}
          System::Free $4
          System::Free $5
        ${EndIf}
      ${EndIf}
      FileClose $1
    ${EndIf}
    FileClose $0
  ${EndIf}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro DEFINE_FILES_EQUAL ""
!insertmacro DEFINE_FILES_EQUAL "un."

; Deletes the program files the manifest in $INSTDIR lists (those of the installed version), and
; the folders they leave empty. Only plain relative names are taken: the list is a file in a
; folder the user can write to, and nothing outside the program's own files may go.
!macro DEFINE_DELETE_PROGRAM_FILES PREFIX
Function ${PREFIX}DeleteProgramFiles
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $R0
  Push $R1
  ClearErrors
  FileOpen $0 "$INSTDIR\${MANIFEST}" r
  ${IfNot} ${Errors}
    ${Do}
      ClearErrors
      FileRead $0 $1
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      ${TrimNewLines} "$1" $1
      ; Plain: not empty, not rooted, without a drive or a step up.
      StrCpy $2 $1 1
      StrCpy $3 0
      ${If} $1 == ""
      ${OrIf} $2 == "\"
        StrCpy $3 1
      ${EndIf}
      StrLen $4 $1
      ${ForEach} $2 0 $4 + 1
        StrCpy $R0 $1 2 $2
        StrCpy $R1 $1 1 $2
        ${If} $R0 == ".."
        ${OrIf} $R1 == ":"
          StrCpy $3 1
        ${EndIf}
      ${Next}
      ${If} $3 = 0
        Delete "$INSTDIR\$1"
        ${GetParent} "$INSTDIR\$1" $2
        ${If} $2 != $INSTDIR
          RMDir "$2"
        ${EndIf}
      ${EndIf}
    ${Loop}
    FileClose $0
  ${EndIf}
  Pop $R1
  Pop $R0
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro DEFINE_DELETE_PROGRAM_FILES ""
!insertmacro DEFINE_DELETE_PROGRAM_FILES "un."

; The space the folder's parts take, in KB, as they are on the disk now: $R5 the program's own
; files (what removing the program frees: all but the user's work), $R6 the user's work (what
; the uninstaller's second box frees as well). The work is what that box deletes.
!macro DEFINE_FOLDER_SIZES PREFIX
Function ${PREFIX}FolderSizes
  Push $0
  Push $1
  Push $2
  Push $3
  ${GetSize} "$INSTDIR" "/S=0K" $R5 $1 $2
  StrCpy $R6 0
  ${ForEach} $3 0 6 + 1
    ${Select} $3
      ${Case} 0
        StrCpy $0 "PROJECTS"
      ${Case} 1
        StrCpy $0 "IODD_Catalog"
      ${Case} 2
        StrCpy $0 "IOLink_StaDef"
      ${Case} 3
        StrCpy $0 "MASTER"
      ${Case} 4
        StrCpy $0 "LANGUAGE"
      ${Case} 5
        StrCpy $0 "Fabricor.xml"
      ${Case} 6
        StrCpy $0 "Ethernet_Update.exe"
    ${EndSelect}
    StrCpy $1 ""
    ${If} ${FileExists} "$INSTDIR\$0\*.*"
      ${GetSize} "$INSTDIR\$0" "/S=0K" $1 $2 $2
    ${ElseIf} ${FileExists} "$INSTDIR\$0"
      ${GetSize} "$INSTDIR" "/M=$0 /S=0K /G=0" $1 $2 $2
    ${EndIf}
    ${If} $1 != ""
      IntOp $R6 $R6 + $1
    ${EndIf}
  ${Next}
  IntOp $R5 $R5 - $R6
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro DEFINE_FOLDER_SIZES ""
!insertmacro DEFINE_FOLDER_SIZES "un."

; ---------------------------------------------------------------------------------------------
; Installer

; A folder the user cannot write to would give a tool that cannot save: it is refused. The folder
; page lets every folder through (VERIFYONLEAVE), so that this says what is wrong with it
; instead of a Next button that merely stays grey.
Function CheckFolder
  Push $0
  Push $1
  GetInstDirError $0
  ${If} $0 = 1
    MessageBox MB_OK|MB_ICONSTOP "This is not a folder that can be installed to:$\r$\n$INSTDIR$\r$\n$\r$\nGive a full path, such as $LOCALAPPDATA\Programs\KT40512; none of its parts may be a file." /SD IDOK
    Pop $1
    Pop $0
    Abort
  ${EndIf}
  StrCpy $0 0
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    StrCpy $0 1
  ${EndIf}
  ClearErrors
  CreateDirectory "$INSTDIR"
  FileOpen $1 "$INSTDIR\kt40512-setup.tmp" w
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "You cannot write to the folder$\r$\n$INSTDIR$\r$\n$\r$\n${PRODUCT_NAME} keeps its settings, configurations and IODD catalog in its own folder, so it needs a folder you can write to, for example $LOCALAPPDATA\Programs\KT40512." /SD IDOK
    ${If} $0 = 1
      RMDir "$INSTDIR"
    ${EndIf}
    Pop $1
    Pop $0
    Abort
  ${EndIf}
  FileClose $1
  Delete "$INSTDIR\kt40512-setup.tmp"
  GetInstDirError $0
  ${If} $0 = 2
    MessageBox MB_OK|MB_ICONSTOP "There is not enough free space for ${PRODUCT_NAME} in$\r$\n$INSTDIR" /SD IDOK
    Pop $1
    Pop $0
    Abort
  ${EndIf}
  Pop $1
  Pop $0
  Call WaitUntilClosed
FunctionEnd

; The folder page shows a folder the installer found in the registry (an upgrade's) with a
; backslash added at its end: it shows the folder as it is named. A drive's root keeps its own.
Function ShowFolder
  Push $0
  Push $1
  StrCpy $0 $INSTDIR 1 -1
  StrLen $1 $INSTDIR
  ${If} $0 == "\"
  ${AndIf} $1 > 3
    StrCpy $INSTDIR $INSTDIR -1
  ${EndIf}
  FindWindow $0 "#32770" "" $HWNDPARENT
  GetDlgItem $0 $0 1019
  SendMessage $0 ${WM_SETTEXT} 0 "STR:$INSTDIR"
  Pop $1
  Pop $0
FunctionEnd

; A shipped language file or flag: installed unless the user changed the installed one, which is
; then kept and the new one put beside it. The record of what was shipped is <install>\shipped.
!macro INSTALL_SHIPPED NAME NEW_NAME
  StrCpy $R7 "$INSTDIR\LANGUAGE\${NAME}"
  ${If} ${FileExists} "$R7"
    ${If} ${FileExists} "$INSTDIR\shipped\${NAME}"
      StrCpy $R8 "$INSTDIR\shipped\${NAME}"
    ${Else}
      ; No record (a portable folder installed over): the file is the user's unless it is the new one.
      StrCpy $R8 "$PLUGINSDIR\shipped\${NAME}"
    ${EndIf}
    Call FilesEqual
  ${Else}
    StrCpy $R9 1
  ${EndIf}
  ${If} $R9 = 1
    CopyFiles /SILENT "$PLUGINSDIR\shipped\${NAME}" "$INSTDIR\LANGUAGE\${NAME}"
  ${Else}
    DetailPrint "Kept your changed LANGUAGE\${NAME}; the new one is LANGUAGE\${NEW_NAME}"
    CopyFiles /SILENT "$PLUGINSDIR\shipped\${NAME}" "$INSTDIR\LANGUAGE\${NEW_NAME}"
  ${EndIf}
  CopyFiles /SILENT "$PLUGINSDIR\shipped\${NAME}" "$INSTDIR\shipped\${NAME}"
!macroend

Section "-Program" SecProgram
  SetShellVarContext current
  ; The pages checked the folder; a silent installation has had no pages.
  ${If} ${Silent}
    Call CheckFolder
  ${Else}
    Call WaitUntilClosed
  ${EndIf}

  Call DeleteProgramFiles
  !insertmacro PROGRAM_FILES
  CreateDirectory "$INSTDIR\shipped"
  File "/oname=$INSTDIR\${MANIFEST}" "${MANIFEST_FILE}"

  CreateDirectory "$INSTDIR\LANGUAGE"
  InitPluginsDir
  SetOutPath "$PLUGINSDIR\shipped"
  !insertmacro SHIPPED_SOURCES
  !insertmacro SHIPPED_FILES INSTALL_SHIPPED

  ; The folders the tool makes at its first start anyway; existing ones are left as they are.
  CreateDirectory "$INSTDIR\PROJECTS"
  CreateDirectory "$INSTDIR\IODD_Catalog"
  CreateDirectory "$INSTDIR\IOLink_StaDef"
  CreateDirectory "$INSTDIR\MASTER"

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\kt40512.exe" "" "$INSTDIR\kt40512.exe" 0

  WriteRegStr HKCU "${APP_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKCU "${APP_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${APP_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${APP_KEY}" "DisplayIcon" "$INSTDIR\kt40512.exe,0"
  WriteRegStr HKCU "${APP_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${APP_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${APP_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ; The list of installed apps shows what removing the program frees, measured once installed.
  Call FolderSizes
  WriteRegDWORD HKCU "${APP_KEY}" "EstimatedSize" $R5
  WriteRegDWORD HKCU "${APP_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${APP_KEY}" "NoRepair" 1
SectionEnd

Section /o "Desktop shortcut" SecDesktop
  SetShellVarContext current
  CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\kt40512.exe" "" "$INSTDIR\kt40512.exe" 0
SectionEnd

; Unticking the box on an upgrade removes the earlier shortcut.
Section "-DesktopShortcutRemoved"
  ${IfNot} ${SectionIsSelected} ${SecDesktop}
    SetShellVarContext current
    Delete "$DESKTOP\${SHORTCUT}"
  ${EndIf}
SectionEnd

; Silently, NSIS takes the default folder in place of a /D= folder it cannot use (one with a file
; on its path, say) and says nothing: an IT department's installation would land elsewhere. The
; original command line still holds what was given: such an installation is refused instead.
Function RefuseUnusableGivenFolder
  System::Call 'kernel32::GetCommandLineW() w .r0'
  StrLen $1 $0
  StrCpy $2 ""
  ${ForEach} $3 $1 0 - 1
    StrCpy $4 $0 4 $3
    StrCpy $5 $0 5 $3
    ${If} $4 S== " /D="
      IntOp $3 $3 + 4
      StrCpy $2 $0 "" $3
      ${Break}
    ${ElseIf} $5 S== ' "/D='
      IntOp $3 $3 + 5
      StrCpy $2 $0 "" $3
      ${Break}
    ${EndIf}
  ${Next}
  ${If} $2 == ""
    Return
  ${EndIf}
  ; A quoted /D= is not NSIS's form; the trailing quote and backslashes are not part of the folder.
  ${Do}
    StrCpy $4 $2 1 -1
    ${If} $4 == '"'
    ${OrIf} $4 == "\"
      StrCpy $2 $2 -1
    ${Else}
      ${Break}
    ${EndIf}
  ${Loop}
  ${If} $2 != $INSTDIR
    MessageBox MB_OK|MB_ICONSTOP "The folder given with /D= cannot be used:$\r$\n$2$\r$\n$\r$\nGive a full folder path, without quotes, as the last option: /D=C:\Tools\KT40512" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

Function .onInit
  ${If} ${Silent}
    Call RefuseUnusableGivenFolder
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DESKTOP" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecDesktop} ${SF_SELECTED}
  ${EndIf}
  ; An upgrade keeps the desktop shortcut the user chose before.
  SetShellVarContext current
  ${If} ${FileExists} "$DESKTOP\${SHORTCUT}"
    SectionSetFlags ${SecDesktop} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

; ---------------------------------------------------------------------------------------------
; Uninstaller

; A shipped language file, or the new one put beside a changed one, goes when it is still what
; was shipped; a changed one is the user's.
!macro UNINSTALL_SHIPPED NAME NEW_NAME
  StrCpy $R8 "$INSTDIR\shipped\${NAME}"
  StrCpy $R7 "$INSTDIR\LANGUAGE\${NAME}"
  Call un.FilesEqual
  ${If} $R9 = 1
    Delete "$R7"
  ${EndIf}
  StrCpy $R7 "$INSTDIR\LANGUAGE\${NEW_NAME}"
  Call un.FilesEqual
  ${If} $R9 = 1
    Delete "$R7"
  ${EndIf}
  Delete "$R8"
!macroend

Section "un.Program, shortcuts, entry in Apps" SecRemoveProgram
  SectionIn RO
  SetShellVarContext current
  Call un.WaitUntilClosed
  Call un.DeleteProgramFiles
  Delete "$INSTDIR\${MANIFEST}"
  !insertmacro SHIPPED_FILES UNINSTALL_SHIPPED
  RMDir "$INSTDIR\shipped"
  RMDir "$INSTDIR\LANGUAGE"
  Delete "$SMPROGRAMS\${SHORTCUT}"
  Delete "$DESKTOP\${SHORTCUT}"
  DeleteRegKey HKCU "${APP_KEY}"
  Delete "$INSTDIR\uninstall.exe"
SectionEnd

Section /o "un.DELETE my work too (see above)" SecDeleteWork
  RMDir /r "$INSTDIR\PROJECTS"
  RMDir /r "$INSTDIR\IODD_Catalog"
  RMDir /r "$INSTDIR\IOLink_StaDef"
  RMDir /r "$INSTDIR\MASTER"
  RMDir /r "$INSTDIR\LANGUAGE"
  Delete "$INSTDIR\Fabricor.xml"
  Delete "$INSTDIR\Places.xml"
  Delete "$INSTDIR\Ethernet_Update.exe"
SectionEnd

; The folder goes only when nothing of the user's is left in it.
Section "-un.Folder"
  RMDir "$INSTDIR"
SectionEnd

Function un.onInit
  ; The components page shows the space each choice frees, measured now.
  Call un.FolderSizes
  SectionSetSize ${SecRemoveProgram} $R5
  SectionSetSize ${SecDeleteWork} $R6
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DELETEWORK" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecDeleteWork} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
